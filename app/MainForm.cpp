// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include <iostream>
#include <utility>

#include "AboutForm.h"
#include "Announcer.h"
#include "AppInfo.h"
#include "BoardControl.h"
#include "ChessThinker.h"
#include "CraftyThinker.h"
#include "EngineLocation.h"
#include "MoveSpeech.h"
#include "PrintableText.h"
#include "Sandbox.h"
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

// A menu label as read out and quoted: without its mnemonic marks, each "&" not followed by
// another, so that "&&" is one "&".
QString WithoutMnemonics(QString Label) {
    static const QRegularExpression mark(QStringLiteral("&(?!&)"));
    return Label.remove(mark);
}

// The dynamic property of a menu's action that holds the reason screen readers are told: why
// it is greyed, or, while it is offered, what holds for it (the engine without its sandbox).
const char* const GreyedReason = "chessGreyedReason";

// A menu item as screen readers see it, as Qt shows it, with a description: the reason it is
// greyed, or the note on it (GreyedReason).
class TDescribedMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TDescribedMenuItem(QMenu* AMenu, QAction* AAction) : FMenu(AMenu), FAction(AAction) {}

    bool isValid() const override { return FMenu && FAction; }
    QObject* object() const override { return FAction; }
    QWindow* window() const override { return FMenu ? FMenu->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return FMenu ? QAccessible::queryAccessibleInterface(FMenu.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Type) const override {
        if (!FAction) return {};
        switch (Type) {
        case QAccessible::Name:
            return WithoutMnemonics(FAction->text());
        case QAccessible::Description:
            return FAction->property(GreyedReason).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect item = FMenu->actionGeometry(FAction);
        return QRect(FMenu->mapToGlobal(item.topLeft()), item.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !FMenu->isVisible() || !FAction->isVisible();
        state.focused = FMenu->activeAction() == FAction;
        state.disabled = !FAction->isEnabled();
        state.checkable = FAction->isCheckable();
        state.checked = FAction->isChecked();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& Name) override {
        if (FAction && FAction->isEnabled() && Name == pressAction()) FAction->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QMenu> FMenu;
    QPointer<QAction> FAction;
};

// The described menu item of an action that carries GreyedReason in a menu; null otherwise.
QAccessibleInterface* DescribedMenuItemFactory(const QString&, QObject* Object) {
    auto* action = qobject_cast<QAction*>(Object);
    if (!action || !action->property(GreyedReason).isValid()) return nullptr;
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) return new TDescribedMenuItem(menu, action);
    return nullptr;
}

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

TMainForm::TMainForm(TMainFormServices Services, QWidget* Parent)
    : QMainWindow(Parent),
      FController(*this, Services.EngineFactory
                             ? std::move(Services.EngineFactory)
                             : THardOpponentFactory([this] { return MakeEngine(); })),
      ui(std::make_unique<Ui::TMainForm>()), FMessageBox(std::move(Services.MessageBox)) {
    AppInfo::InstallFontFallbacks();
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
    if (!FMessageBox) FMessageBox = [this](const QString& Text) { DefaultMessageBox(Text); };
    FTimer = new QTimer(this);
    FTimer->setObjectName(QStringLiteral("Timer"));
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::PreciseTimer);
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
    connect(FTimer, &QTimer::timeout, this, &TMainForm::TimerTimer);
}

void TMainForm::SetUpAccessibility() {
    ui->mmLog->setAccessibleName(tr("Список ходов"));
    ui->mmLog->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ui->pnAD->setAccessibleName(tr("Реклама: %1").arg(ui->pnAD->text()));
    setTabOrder(FBoard, ui->mmLog);
    FBoard->setFocus();
    FAnnouncer = new TAnnouncer(ui->centralwidget);
    connect(FBoard, &TBoardControl::Say, FAnnouncer, &TAnnouncer::Say);
    connect(FBoard, &TBoardControl::Asked, this, &TMainForm::AnswerBoard);
}

void TMainForm::AnnounceMove(const QString& Notice, const QString& End) {
    FMoveNotices.append(Notice);
    while (FMoveNotices.size() > 2) FMoveNotices.removeFirst();
    FGameEnd = End;
    if (FAnnouncer) FAnnouncer->Say(Notice);
}

void TMainForm::AnnounceUserMove() {
    const TLastMove& last = FBoard->LastMove();
    const TChessMove move{last.FromX, last.FromY, last.ToX, last.ToY, 0};
    AnnounceMove(MoveSpeech::Move(FBoard->PositionBeforeMove(), move, false),
                 MoveSpeech::GameEnd(FBoard->Position(), true));
    ArmTimer();
}

void TMainForm::AnswerBoard(TBoardCommand Command) {
    if (Command == TBoardCommand::SpeakState) {
        FAnnouncer->Say(GameState());
        return;
    }
    if (FMoveNotices.isEmpty()) {
        //: The key l before the game's first move.
        FAnnouncer->Say(tr("ходов ещё не было"));
        return;
    }
    //: The key l: what joins the last two moves' notices.
    FAnnouncer->Say(FMoveNotices.join(tr(". ")));
}

QString TMainForm::GameState() const {
    //: The key s after the end of the game: how it ended, as "мат, белые выиграли".
    if (!FGameEnd.isEmpty()) return tr("Партия окончена: %1").arg(FGameEnd);
    QStringList parts;
    if (FBoard->ComputerToMove()) {
        parts << tr("Ход компьютера");
    } else {
        parts << tr("Ваш ход, белые");
        TChessThinker thinker;
        thinker.Position.Assign(FBoard->Position());
        if (thinker.InCheck()) parts << tr("шах");
    }
    const QAction* level = FHardSelected ? ui->miLvlHard : ui->miLvlEasy;
    //: The key s: the level by its menu item's name.
    parts << tr("уровень «%1»").arg(WithoutMnemonics(level->text()));
    //: The key s: what joins the parts of the game's state.
    return parts.join(tr(", "));
}

// The first game, started with the window, is not announced: a screen reader then reads
// the window as it comes.
void TMainForm::AnnounceNewGame() {
    FMoveNotices.clear();
    FGameEnd.clear();
    if (!FAnnouncer) return;
    QString notice = tr("Новая партия, вы играете белыми");
    if (FAnnouncedHard != FHardSelected) {
        const QAction* level = FHardSelected ? ui->miLvlHard : ui->miLvlEasy;
        //: A change of level, then the new game it starts.
        notice = tr("Уровень «%1». %2").arg(WithoutMnemonics(level->text()), notice);
    }
    FAnnouncedHard = FHardSelected;
    FAnnouncer->Say(notice);
}

void TMainForm::FormCreate() {
    FBoard = new TBoardControl(ui->pnBoard);
    FBoard->setObjectName(QStringLiteral("Board"));
    connect(FBoard, &TBoardControl::UserMoved, this, &TMainForm::AnnounceUserMove);
    FController.NewGame();
    FTickGrid.start();
    FindEngine();
}

// The hard level is offered when its engine is found; otherwise its item says why (its
// tooltip, and its description for screen readers), and so does a line on standard error.
// So they do, the line once, when the engine would run without its sandbox. The reason
// quotes folder names and link targets, so all three show it as plain text with its control
// characters escaped.
void TMainForm::FindEngine() {
    const TEngineLocation found = FindEngineProgram(
        QCoreApplication::applicationDirPath().toStdString(), CHESS_INSTALLED_BRIDGE);
    FEngineProgram = found.Program;
    FEngineFound = !FEngineProgram.empty();
    ui->miLvlHard->setEnabled(FEngineFound);
    QString why = found.Reason;
    if (FEngineFound)
        if (const TSandboxStatus& sandbox = EngineSandbox(); !sandbox.Available())
            //: The engine runs outside its sandbox; %1 says why.
            why = QCoreApplication::translate("EngineSandbox",
                                              "Шахматная программа работает без песочницы: %1")
                      .arg(sandbox.Lack == TSandboxStatus::TLack::NotInstalled
                               ? QCoreApplication::translate("EngineSandbox",
                                                             "bubblewrap (bwrap) не найден.")
                               : QCoreApplication::translate("EngineSandbox",
                                                             "система её не допускает (%1).")
                                     .arg(QString::fromStdString(sandbox.Detail)));
    if (why.isEmpty()) return;
    const std::string reason = PrintableText(why.toStdString(), ReasonLimit);
    ui->miLvlHard->setToolTip(
        Qt::convertFromPlainText(QString::fromStdString(reason), Qt::WhiteSpaceNormal));
    ui->N11->setToolTipsVisible(true);
    static const bool described = (QAccessible::installFactory(DescribedMenuItemFactory), true);
    Q_UNUSED(described);
    ui->miLvlHard->setProperty(GreyedReason, QString::fromStdString(reason));
    static bool sandboxSaid = false;
    if (!FEngineFound || !std::exchange(sandboxSaid, true)) std::cerr << reason << std::endl;
}

// The real hard level: the Crafty engine driver with the program found at start-up.
std::unique_ptr<THardOpponent> TMainForm::MakeEngine() {
    TCraftySettings settings;
    settings.Program = FEngineProgram;
    return std::make_unique<TCraftyThinker>(settings);
}

void TMainForm::FormDestroy() {
    FTimer->stop();
    FController.ReleaseEngine();
    delete FBoard;
    FBoard = nullptr;
}

// While the computer thinks (or a box of the game's is open) the window hides, and the
// controller cuts the engine's wait short and closes the window for good as soon as that is
// over; the engine ends with it.
void TMainForm::closeEvent(QCloseEvent* Event) {
    if (!FController.RequestClose()) {
        Event->ignore();
        hide();
        return;
    }
    FTimer->stop();
    FController.ReleaseEngine();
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
    FController.NewGameCommand();
}

void TMainForm::aMoveListExecute() {
    ui->pnTools->setVisible(ui->aMoveList->isChecked());
}

void TMainForm::aAboutExecute() {
    TAboutForm about(this);
    about.exec();
}

void TMainForm::Alexa1Click() {
    FBoard->SetSkin(QStringLiteral("Marble"));
}

void TMainForm::oboe1Click() {
    FBoard->SetSkin(QStringLiteral("Wood"));
}

void TMainForm::TimerTimer() {
    FController.TimerTimer();
    ArmTimer();
}

void TMainForm::ArmTimer() {
    if (!FController.TickWanted() || !FTickGrid.isValid()) {
        FTimer->stop();
        return;
    }
    if (!FTimer->isActive()) FTimer->start(TGameController::TickDelay(FTickGrid.elapsed()));
}

// The action has already flipped its own mark: the marks are put back and the controller
// sets them when it accepts the choice.
void TMainForm::miLvlHardClick() {
    SetHardLevel(FHardSelected);
    FController.ChooseLevel(true);
}

// As miLvlHardClick, for the easy level.
void TMainForm::miLvlEasyClick() {
    SetHardLevel(FHardSelected);
    FController.ChooseLevel(false);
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
        FBoard->setCursor(Qt::WaitCursor);
    else
        FBoard->unsetCursor();
    ui->N6->setEnabled(!Busy);
    ui->miLvlEasy->setEnabled(!Busy);
    ui->miLvlHard->setEnabled(!Busy && FEngineFound);
}

const TChessPosition& TMainForm::BoardPosition() const {
    return FBoard->Position();
}

void TMainForm::SetBoardPosition(const TChessPosition& Position) {
    FBoard->SetPosition(Position);
}

TChessMove TMainForm::BoardLastMove() const {
    const TLastMove& last = FBoard->LastMove();
    return TChessMove{last.FromX, last.FromY, last.ToX, last.ToY, 0};
}

bool TMainForm::ComputerToMove() const {
    return FBoard->ComputerToMove();
}

void TMainForm::ClearLastMove() {
    FBoard->ClearLastMove();
}

void TMainForm::ReplyMade(const TChessPosition& Before, const TChessMove& Move) {
    AnnounceMove(MoveSpeech::Move(Before, Move, true),
                 MoveSpeech::GameEnd(FBoard->Position(), false));
}

void TMainForm::AppendLog(const std::string& Line) {
    ui->mmLog->appendPlainText(QString::fromStdString(Line));
}

// The log is cleared by a new game only.
void TMainForm::ClearLog() {
    ui->mmLog->clear();
    AnnounceNewGame();
}

void TMainForm::ShowMessage(const std::string& Text) {
    FMessageBox(QString::fromStdString(Text));
}

bool TMainForm::HardLevel() const {
    return FHardSelected;
}

void TMainForm::SetHardLevel(bool Hard) {
    FHardSelected = Hard;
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
