// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include <iostream>

#include "AboutForm.h"
#include "Announcer.h"
#include "AppInfo.h"
#include "BoardControl.h"
#include "CraftyOpponent.h"
#include "EngineLocation.h"
#include "PrintableText.h"
#include "ui_MainForm.h"

namespace {

// The client area of the stored layout: the board panel, the log panel and the advert strip.
constexpr QSize ClientSize(546, 363);
// What a desktop's title bar sets beside a caption (window icon, up to three buttons,
// margins), in lines of the title font.
constexpr int TitleBarControlLines = 6;
// The most of the hard level's unavailability reason that is shown, in bytes.
constexpr std::size_t ReasonLimit = 4096;
// A message box shows a text of at most MostBoxLines lines whole; of a longer one it shows
// the first FirstBoxLines lines, a line that counts the rest and the last line.
constexpr qsizetype MostBoxLines = 12;
constexpr qsizetype FirstBoxLines = 10;

// Widens Box so that a title bar has room for its whole caption; the box's own parts stay.
void FitCaption(QMessageBox& Box) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(Box.windowTitle()) + TitleBarControlLines * metrics.lineSpacing();
    // The button row spans the whole box, so its least width is the box's.
    if (auto* buttons = Box.findChild<QDialogButtonBox*>()) buttons->setMinimumWidth(width);
}

} // namespace

TMainForm::TMainForm(QWidget* Parent)
    : QMainWindow(Parent), Controller(*this, [this] { return MakeEngine(); }),
      ui(std::make_unique<Ui::TMainForm>()) {
    AppInfo::InstallFontFallbacks();
    AppInfo::NameDesktopEntry();
    ui->setupUi(this);
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
    setWindowIcon(AppInfo::ProgramIcon());
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
    ui->pnAD->setText(AppInfo::AdvertText());
    // The window is never narrower than the advert's whole caption.
    ui->pnAD->setMinimumWidth(ui->pnAD->fontMetrics().horizontalAdvance(ui->pnAD->text()) +
                              2 * ui->pnAD->fontMetrics().averageCharWidth());
    ui->pnAD->installEventFilter(this);
    MessageBox = [this](const QString& Text) { DefaultMessageBox(Text); };
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setTimerType(Qt::PreciseTimer);
    ConnectHandlers();
    FormCreate();
    SetUpAccessibility();
}

TMainForm::~TMainForm() {
    FormDestroy();
}

void TMainForm::ConnectHandlers() {
    connect(ui->N6, &QAction::triggered, this, &TMainForm::N6Click);
    connect(ui->N2, &QAction::triggered, this, &TMainForm::N2Click);
    connect(ui->aMoveList, &QAction::triggered, this, &TMainForm::aMoveListExecute);
    connect(ui->aAbout, &QAction::triggered, this, &TMainForm::aAboutExecute);
    connect(ui->Alexa1, &QAction::triggered, this, &TMainForm::Alexa1Click);
    connect(ui->oboe1, &QAction::triggered, this, &TMainForm::oboe1Click);
    connect(ui->miLvlEasy, &QAction::triggered, this, &TMainForm::miLvlEasyClick);
    connect(ui->miLvlHard, &QAction::triggered, this, &TMainForm::miLvlHardClick);
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
}

void TMainForm::SetUpAccessibility() {
    ui->mmLog->setAccessibleName(tr("Список ходов"));
    ui->mmLog->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ui->pnAD->setAccessibleName(tr("Реклама: %1").arg(ui->pnAD->text()));
    setTabOrder(Board, ui->mmLog);
    Board->setFocus();
    Announcer = new TAnnouncer(ui->centralwidget);
}

// The reply is the line's second move; a line without one says nothing.
void TMainForm::AnnounceReply(const std::string& Line) {
    const QString reply = QString::fromStdString(Line).section(u' ', 1, 1);
    if (!reply.isEmpty()) Announcer->Say(tr("Чёрные: %1").arg(reply));
}

void TMainForm::FormCreate() {
    Board = new TBoardControl(ui->pnBoard);
    Board->setObjectName(QStringLiteral("Board"));
    connect(Board, &TBoardControl::UserMoved, this, &TMainForm::ArmTimer);
    Controller.NewGame();
    TickGrid.start();
    FindEngine();
}

// The hard level is offered when its engine is found; otherwise its item says why, and so
// does a line on standard error. The reason quotes folder names and link targets, so both
// show it as plain text with its control characters escaped.
void TMainForm::FindEngine() {
    const TEngineLocation found = FindEngineProgram(
        QCoreApplication::applicationDirPath().toStdString(), CHESS_INSTALLED_BRIDGE);
    EngineProgram = found.Program;
    EngineFound = !EngineProgram.empty();
    ui->miLvlHard->setEnabled(EngineFound);
    if (EngineFound) return;
    const std::string reason = PrintableText(found.Reason.toStdString(), ReasonLimit);
    ui->miLvlHard->setToolTip(
        Qt::convertFromPlainText(QString::fromStdString(reason), Qt::WhiteSpaceNormal));
    ui->N11->setToolTipsVisible(true);
    std::cerr << reason << std::endl;
}

// The real hard level: the Crafty engine driver with the program found at start-up.
std::unique_ptr<THardOpponent> TMainForm::MakeEngine() {
    TCraftySettings settings;
    settings.Program = EngineProgram;
    return std::make_unique<TCraftyOpponent>(settings);
}

void TMainForm::FormDestroy() {
    Timer->stop();
    Controller.ReleaseEngine();
    delete Board;
    Board = nullptr;
}

// While the computer thinks (or a box of the game's is open) the window hides, and the
// controller cuts the engine's wait short and closes the window for good as soon as that is
// over; the engine ends with it.
void TMainForm::closeEvent(QCloseEvent* Event) {
    if (!Controller.RequestClose()) {
        Event->ignore();
        hide();
        return;
    }
    Timer->stop();
    Controller.ReleaseEngine();
    Event->accept();
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ui->pnAD && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
        ui->pnAD->rect().contains(static_cast<QMouseEvent*>(Event)->position().toPoint()))
        pnADClick();
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::pnADClick() {
    AppInfo::OpenSite();
}

void TMainForm::N2Click() {
    close();
}

void TMainForm::N6Click() {
    Controller.NewGameCommand();
}

void TMainForm::aMoveListExecute() {
    ui->pnTools->setVisible(ui->aMoveList->isChecked());
}

void TMainForm::aAboutExecute() {
    TAboutForm about(this);
    about.exec();
}

void TMainForm::Alexa1Click() {
    Board->SetSkin(QStringLiteral("Marble"));
}

void TMainForm::oboe1Click() {
    Board->SetSkin(QStringLiteral("Wood"));
}

void TMainForm::TimerTimer() {
    Controller.TimerTimer();
    ArmTimer();
}

void TMainForm::ArmTimer() {
    if (!Controller.TickWanted() || !TickGrid.isValid()) {
        Timer->stop();
        return;
    }
    if (!Timer->isActive()) Timer->start(TGameController::TickDelay(TickGrid.elapsed()));
}

// The action has already flipped its own mark: the marks are put back and the controller
// sets them when it accepts the choice.
void TMainForm::miLvlHardClick() {
    SetHardLevel(HardSelected);
    Controller.ChooseLevel(true);
}

// As miLvlHardClick, for the easy level.
void TMainForm::miLvlEasyClick() {
    SetHardLevel(HardSelected);
    Controller.ChooseLevel(false);
}

// Plain text, as the texts may quote what an engine printed. A text of many lines shows
// its first ones, a count of the rest and its last line; the whole text is in the details.
void TMainForm::DefaultMessageBox(const QString& Text) {
    QMessageBox box(QMessageBox::NoIcon, tr("Шахматы"), ShortenedText(Text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    if (box.text() != Text) box.setDetailedText(Text);
    FitCaption(box);
    box.exec();
}

QString TMainForm::ShortenedText(const QString& Text) {
    const QStringList lines = Text.split(u'\n');
    if (lines.size() <= MostBoxLines) return Text;
    const qsizetype hidden = lines.size() - FirstBoxLines - 1;
    //: The line of a long message box that stands for the lines left to its details.
    const QString more = tr("Ещё строк: %1, они в подробностях.").arg(hidden);
    return QStringList(lines.mid(0, FirstBoxLines)).join(u'\n') + u'\n' + more + u'\n' +
           lines.last();
}

// The hourglass over the board; "Новая" and the levels are greyed meanwhile.
void TMainForm::SetBoardBusy(bool Busy) {
    if (Busy)
        Board->setCursor(Qt::WaitCursor);
    else
        Board->unsetCursor();
    ui->N6->setEnabled(!Busy);
    ui->miLvlEasy->setEnabled(!Busy);
    ui->miLvlHard->setEnabled(!Busy && EngineFound);
}

const TChessPosition& TMainForm::BoardPosition() const {
    return Board->Position();
}

void TMainForm::SetBoardPosition(const TChessPosition& Position) {
    Board->SetPosition(Position);
}

TChessMove TMainForm::BoardLastMove() const {
    const TLastMove& last = Board->LastMove();
    return TChessMove{last.FromX, last.FromY, last.ToX, last.ToY, 0};
}

bool TMainForm::ComputerToMove() const {
    return Board->ComputerToMove();
}

void TMainForm::ClearLastMove() {
    Board->ClearLastMove();
}

void TMainForm::AppendLog(const std::string& Line) {
    ui->mmLog->appendPlainText(QString::fromStdString(Line));
    AnnounceReply(Line);
}

void TMainForm::ClearLog() {
    ui->mmLog->clear();
}

void TMainForm::ShowMessage(const std::string& Text) {
    MessageBox(QString::fromStdString(Text));
}

bool TMainForm::HardLevel() const {
    return HardSelected;
}

void TMainForm::SetHardLevel(bool Hard) {
    HardSelected = Hard;
    ui->miLvlHard->setChecked(Hard);
    ui->miLvlEasy->setChecked(!Hard);
}

// A hidden window's close does not end the message loop by itself, so the program's end
// is asked for here, as closing the visible window would.
void TMainForm::CloseWindow() {
    if (close() && QGuiApplication::quitOnLastWindowClosed()) QCoreApplication::quit();
}

void TMainForm::CallLater(std::function<void()> Call) {
    QTimer::singleShot(0, this, std::move(Call));
}
