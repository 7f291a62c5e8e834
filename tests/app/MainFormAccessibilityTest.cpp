// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as screen readers and keyboard users meet it: names, the focus chain, the
// log read line by line, and what is spoken when the computer replies or the game ends.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "AboutForm.h"
#include "AccessibilityOn.h"
#include "Announcer.h"
#include "AppInfo.h"
#include "BoardControl.h"
#include "FenReader.h"
#include "FolderGuard.h"
#include "MainForm.h"
#include "MainFormParts.h"

namespace {

// Answers every move with Reply (flipped orientation; E7-E5, that is e2-e4, unless given).
class TE7E5Engine : public THardOpponent {
  public:
    TE7E5Engine() = default;
    explicit TE7E5Engine(TChessMove AReply) : FReply(AReply) {}
    void NewGame() override {}
    void SendMove(TChessMove) override {}
    // Runs inside ReadReply, while the window waits for the answer.
    std::function<void()> DuringWait;

    bool ReadReply(const TChessPosition&, TChessMove& Move) override {
        if (DuringWait) DuringWait();
        Move.FromX = FReply.FromX, Move.FromY = FReply.FromY, Move.ToX = FReply.ToX,
        Move.ToY = FReply.ToY;
        return true;
    }
    void CancelWait() override {}

  private:
    TChessMove FReply{4, 1, 4, 3, 0};
};

// What a screen reader is told: each notice with the log's text at that moment, and the
// texts of each alert box that appeared.
struct TSpoken {
    QStringList Notices;
    QStringList LogAtNotice;
    QList<QStringList> Alerts;
};

TSpoken Spoken;
QPlainTextEdit* WatchedLog = nullptr;

// The names of Iface and all its descendants.
QStringList Names(QAccessibleInterface* Iface) {
    QStringList names{Iface->text(QAccessible::Name)};
    for (int i = 0; i < Iface->childCount(); ++i)
        if (QAccessibleInterface* child = Iface->child(i)) names += Names(child);
    return names;
}

void Catch(QAccessibleEvent* Event) {
    if (Event->type() == QAccessible::ObjectShow && qobject_cast<TAnnouncer*>(Event->object())) {
        Spoken.Notices.append(Event->accessibleInterface()->text(QAccessible::Name));
        Spoken.LogAtNotice.append(WatchedLog ? WatchedLog->toPlainText() : QString());
    }
    if (Event->type() == QAccessible::Alert && qobject_cast<QMessageBox*>(Event->object())) {
        QAccessibleInterface* box = Event->accessibleInterface();
        if (box->role() == QAccessible::AlertMessage) Spoken.Alerts.append(Names(box));
    }
}

template <class T> T* Part(QWidget& Window, const char* Name) {
    T* part = Window.findChild<T*>(QString::fromLatin1(Name));
    if (!part) qFatal("no part %s", Name);
    return part;
}

// Closes each modal box as soon as it opens, while it lives.
class TBoxCloser : public QObject {
  public:
    int Closed = 0;
    TBoxCloser() {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                box->done(0);
                ++Closed;
            }
        });
        FPoll.start(10);
    }

  private:
    QTimer FPoll;
};

// Types Script on the board: words as typed, "Space" and "Enter" for those keys.
void Keys(TBoardControl& Board, const QString& Script) {
    for (const QString& word : Script.split(u' ', Qt::SkipEmptyParts)) {
        if (word == QStringLiteral("Space"))
            QTest::keyClick(&Board, Qt::Key_Space);
        else if (word == QStringLiteral("Enter"))
            QTest::keyClick(&Board, Qt::Key_Return);
        else
            QTest::keyClicks(&Board, word);
    }
}

// Shows Window, waits until it is active and the board has the focus.
bool ShowActive(QWidget& Window) {
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
}

} // namespace

class MainFormAccessibilityTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir FFolder;
    std::optional<TFolderGuard> FHere;

  private slots:
    void initTestCase();
    void cleanupTestCase() { FHere.reset(); }
    void init() {
        Spoken = {};
        WatchedLog = nullptr;
    }
    void PartsAreNamedForScreenReaders();
    void TabGoesBetweenBoardAndLog();
    void LogIsReadLineByLine();
    void ReplyIsAnnounced();
    void EasyReplyIsAnnouncedAsLogged();
    void GameEndIsSpokenByItsBox();
    void LevelSwitchIsSpokenByItsBox();
    void AReplyThatChecksSaysSo();
    void NewGameAndLevelAreAnnounced();
    void KeysLAndSAreAnswered();
    void TheBoardsWordsAreSpoken();
    void AboutBoxLinkByKeyboard();
    void GreyedHardLevelSaysWhyToScreenReaders();
    void TheBoardIsReadWhileTheEngineThinks();
};

// A current folder with crafty/crafty, so that the hard level can be chosen (its engine
// is a fake); screen readers' events go to Catch.
void MainFormAccessibilityTest::initTestCase() {
    QVERIFY(FFolder.isValid());
    QDir dir(FFolder.path());
    QVERIFY(dir.mkpath(QStringLiteral("crafty")));
    QFile engine(dir.filePath(QStringLiteral("crafty/crafty")));
    QVERIFY(engine.open(QIODevice::WriteOnly));
    FHere.emplace(FFolder.path().toStdString());
    QVERIFY(AccessibilityOn::Catch(Catch));
}

void MainFormAccessibilityTest::PartsAreNamedForScreenReaders() {
    TMainForm window;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(BoardOf(window));
    QCOMPARE(board->role(), QAccessible::Table);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Доска"));
    QAccessibleInterface* log =
        QAccessible::queryAccessibleInterface(Part<QPlainTextEdit>(window, "mmLog"));
    QCOMPARE(log->text(QAccessible::Name), QStringLiteral("Список ходов"));
    QVERIFY(log->state().readOnly);
    QAccessibleInterface* advert =
        QAccessible::queryAccessibleInterface(Part<QLabel>(window, "pnAD"));
    QCOMPARE(advert->text(QAccessible::Name),
             QStringLiteral("Реклама: m.example.org - игры для мобильных телефонов"));
    QVERIFY(AnnouncerOf(window));
    QCOMPARE(QAccessible::queryAccessibleInterface(AnnouncerOf(window))->role(),
             QAccessible::Notification);
    QVERIFY(AnnouncerOf(window)->Text().isEmpty());
}

// The board has the focus at start; Tab and Shift+Tab go between it and the log, and stay
// on the board while the log is hidden.
void MainFormAccessibilityTest::TabGoesBetweenBoardAndLog() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    QCOMPARE(QApplication::focusWidget(), BoardOf(window));
    const struct {
        Qt::Key Key;
        QWidget* Then;
    } steps[] = {{Qt::Key_Tab, log},
                 {Qt::Key_Tab, BoardOf(window)},
                 {Qt::Key_Backtab, log},
                 {Qt::Key_Backtab, BoardOf(window)}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.Key);
        QCOMPARE(QApplication::focusWidget(), step.Then);
    }
    QVERIFY(BoardOf(window)->FocusFrameShown());
    Part<QAction>(window, "aMoveList")->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), BoardOf(window));
}

// Each log line is one line of the log's text, and the keys move the caret from line to
// line, which is what a screen reader reads out.
void MainFormAccessibilityTest::LogIsReadLineByLine() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    Keys(*BoardOf(window), "e2 Space e4 Space");
    QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    Keys(*BoardOf(window), "d2 Space d4 Space");
    QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    const QStringList lines = log->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("E2-E4 ")));
    QVERIFY(lines[1].startsWith(QStringLiteral("D2-D4 ")));
    QTest::keyClick(BoardOf(window), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), log);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(log)->textInterface();
    QVERIFY(text);
    QTest::keyClick(log, Qt::Key_Home, Qt::ControlModifier);
    int start = 0, end = 0;
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[0]);
    QTest::keyClick(log, Qt::Key_Down);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[1]);
    QTest::keyClick(log, Qt::Key_Up);
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .trimmed(),
             lines[0]);
    QVERIFY(log->isReadOnly());
}

// White's move is spoken as it is made, and the reply once, in the tick that writes its log
// line; each names the piece and its squares.
void MainFormAccessibilityTest::ReplyIsAnnounced() {
    TMainForm window({.EngineFactory = [] { return std::make_unique<TE7E5Engine>(); }});
    Part<QAction>(window, "miLvlHard")->trigger();
    QVERIFY(ShowActive(window));
    Spoken = {};
    WatchedLog = Part<QPlainTextEdit>(window, "mmLog");
    Keys(*BoardOf(window), "e2e4 Enter");
    QCOMPARE(Spoken.Notices, QStringList{QStringLiteral("Белые: пешка E2–E4")});
    QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    WatchedLog = nullptr;
    QCOMPARE(Spoken.Notices, (QStringList{QStringLiteral("Белые: пешка E2–E4"),
                                          QStringLiteral("Чёрные: пешка E7–E5")}));
    QCOMPARE(Spoken.LogAtNotice, (QStringList{QString(), QStringLiteral("E2-E4 E7-E5")}));
    QCOMPARE(AnnouncerOf(window)->Text(), QStringLiteral("Чёрные: пешка E7–E5"));
    QCOMPARE(BoardOf(window)->Position().GetSquare({4, 4}).Piece, cpPawn);
}

// On the easy level each move has one notice, White's and the reply's in turn, and the
// reply's names the squares that the log shows; the log's lines stay as they were.
void MainFormAccessibilityTest::EasyReplyIsAnnouncedAsLogged() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    auto* log = Part<QPlainTextEdit>(window, "mmLog");
    for (const char* move : {"g1f3", "b1c3"}) {
        Keys(*BoardOf(window), QString::fromLatin1(move) + QStringLiteral(" Enter"));
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    }
    const QStringList lines = log->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(Spoken.Notices.size(), 4);
    QCOMPARE(Spoken.Notices[0], QStringLiteral("Белые: конь G1–F3"));
    QCOMPARE(Spoken.Notices[2], QStringLiteral("Белые: конь B1–C3"));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QRegularExpression(
                    QStringLiteral("^[A-H][1-8][-:][A-H][1-8] [A-H][1-8][-:][A-H][1-8]$"))
                    .match(lines[i])
                    .hasMatch());
        const QString reply = lines[i].section(u' ', 1, 1);
        const QString notice = Spoken.Notices[2 * i + 1];
        QVERIFY2(notice.startsWith(QStringLiteral("Чёрные: ")), qPrintable(notice));
        QVERIFY2(notice.contains(reply.left(2)) && notice.contains(reply.right(2)),
                 qPrintable(notice + QStringLiteral(" / ") + reply));
    }
}

// The game's end is spoken by its box: an alert whose text is the end's.
void MainFormAccessibilityTest::GameEndIsSpokenByItsBox() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    TFenPosition mate;
    std::string error;
    QVERIFY(ParseFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1", mate, error));
    BoardOf(window)->SetPosition(mate.Board);
    TBoxCloser closer;
    Keys(*BoardOf(window), "Ra8 Enter");
    QTRY_COMPARE(closer.Closed, 1);
    QCOMPARE(Spoken.Alerts.size(), 1);
    QVERIFY2(Spoken.Alerts[0].contains(QStringLiteral("Белые выиграли.")),
             qPrintable(Spoken.Alerts[0].join(u'|')));
    QVERIFY(Spoken.Alerts[0].contains(QStringLiteral("Шахматы")));
    // White's mating move is spoken, and has no reply.
    QCOMPARE(Spoken.Notices, QStringList{QStringLiteral("Белые: ладья A1–A8, мат")});
}

// The switch to the easy level after an engine failure is spoken by its box too.
void MainFormAccessibilityTest::LevelSwitchIsSpokenByItsBox() {
    TMainForm window({.EngineFactory = []() -> std::unique_ptr<THardOpponent> {
        throw std::runtime_error("Шахматная программа не запустилась.");
    }});
    QVERIFY(ShowActive(window));
    TBoxCloser closer;
    Part<QAction>(window, "miLvlHard")->trigger();
    QTRY_COMPARE(closer.Closed, 1);
    QCOMPARE(Spoken.Alerts.size(), 1);
    const QString said = Spoken.Alerts[0].join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("Шахматная программа не запустилась.")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Игра продолжается на уровне «Простой (Tervix)».")),
             qPrintable(said));
}

// Black's queen D8-D4 checks the king on A1 along the diagonal.
const char* const QueenChecks = "3qk3/8/8/8/8/8/7P/K7 w - - 0 1";
const TChessMove QueenD8D4Flipped{3, 0, 3, 4, 0};

void MainFormAccessibilityTest::AReplyThatChecksSaysSo() {
    TMainForm window(
        {.EngineFactory = [] { return std::make_unique<TE7E5Engine>(QueenD8D4Flipped); }});
    Part<QAction>(window, "miLvlHard")->trigger();
    QVERIFY(ShowActive(window));
    TFenPosition check;
    std::string error;
    QVERIFY(ParseFen(QueenChecks, check, error));
    BoardOf(window)->SetPosition(check.Board);
    Spoken = {};
    Keys(*BoardOf(window), "h3 Enter");
    QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    QCOMPARE(Spoken.Notices, (QStringList{QStringLiteral("Белые: пешка H2–H3"),
                                          QStringLiteral("Чёрные: ферзь D8–D4, шах")}));
}

// "Новая" and each change of level are announced; the game the window starts with is not.
void MainFormAccessibilityTest::NewGameAndLevelAreAnnounced() {
    TMainForm window({.EngineFactory = [] { return std::make_unique<TE7E5Engine>(); }});
    QVERIFY(Spoken.Notices.isEmpty());
    Part<QAction>(window, "N6")->trigger();
    Part<QAction>(window, "miLvlHard")->trigger();
    Part<QAction>(window, "N6")->trigger();
    Part<QAction>(window, "miLvlEasy")->trigger();
    QCOMPARE(Spoken.Notices,
             (QStringList{
                 QStringLiteral("Новая партия, вы играете белыми"),
                 QStringLiteral("Уровень «Сложный (Crafty)». Новая партия, вы играете белыми"),
                 QStringLiteral("Новая партия, вы играете белыми"),
                 QStringLiteral("Уровень «Простой (Tervix)». Новая партия, вы играете белыми")}));
}

// l repeats the last two moves as they were spoken, s tells whose move it is, check and the
// level, and after the end how the game ended; a new game forgets both.
void MainFormAccessibilityTest::KeysLAndSAreAnswered() {
    TMainForm window(
        {.EngineFactory = [] { return std::make_unique<TE7E5Engine>(QueenD8D4Flipped); }});
    QVERIFY(ShowActive(window));
    auto said = [&](const char* Typed) {
        Spoken = {};
        Keys(*BoardOf(window), QString::fromLatin1(Typed));
        return Spoken.Notices;
    };
    QCOMPARE(said("l"), QStringList{QStringLiteral("ходов ещё не было")});
    QCOMPARE(said("s"), QStringList{QStringLiteral("Ваш ход, белые, уровень «Простой (Tervix)»")});
    Part<QAction>(window, "miLvlHard")->trigger();
    TFenPosition position;
    std::string error;
    QVERIFY(ParseFen(QueenChecks, position, error));
    BoardOf(window)->SetPosition(position.Board);
    Keys(*BoardOf(window), "h2h3 Enter");
    QCOMPARE(said("s"), QStringList{QStringLiteral("Ход компьютера, уровень «Сложный (Crafty)»")});
    QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
    QCOMPARE(said("l"),
             QStringList{QStringLiteral("Белые: пешка H2–H3. Чёрные: ферзь D8–D4, шах")});
    QCOMPARE(said("s"),
             QStringList{QStringLiteral("Ваш ход, белые, шах, уровень «Сложный (Crafty)»")});
    Part<QAction>(window, "N6")->trigger();
    QCOMPARE(said("l"), QStringList{QStringLiteral("ходов ещё не было")});
    // After White's mate, s says how the game ended.
    QVERIFY(ParseFen("7k/8/6K1/8/8/8/8/R7 w - - 0 1", position, error));
    BoardOf(window)->SetPosition(position.Board);
    TBoxCloser closer;
    Keys(*BoardOf(window), "a1a8 Enter");
    QTRY_COMPARE(closer.Closed, 1);
    QCOMPARE(said("s"), QStringList{QStringLiteral("Партия окончена: мат, белые выиграли")});
}

// What the board says reaches screen readers as notices: a pick, a refusal, p.
void MainFormAccessibilityTest::TheBoardsWordsAreSpoken() {
    TMainForm window;
    QVERIFY(ShowActive(window));
    Keys(*BoardOf(window), "e2 Space e5 Space");
    QCOMPARE(Spoken.Notices, (QStringList{QStringLiteral("взята фигура: E2, белая пешка"),
                                          QStringLiteral("пешка E2 туда не ходит")}));
    Spoken = {};
    Keys(*BoardOf(window), "p");
    QCOMPARE(Spoken.Notices.size(), 1);
    QVERIFY(Spoken.Notices[0].startsWith(QStringLiteral("Белые: король E1, ферзь D1")));
}

// Records the addresses the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> Opened;
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  public slots:
    void Open(const QUrl& Url) { Opened.append(Url); }
};

// Tab goes from "OK" to the link, which a screen reader reads as the address; Enter and
// Space there open the site, and the box stays open.
void MainFormAccessibilityTest::AboutBoxLinkByKeyboard() {
    TUrlCatcher catcher;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        TAboutForm about;
        QVERIFY(ShowActive(about));
        auto* link = Part<QLabel>(about, "Label1");
        QCOMPARE(QApplication::focusWidget(), Part<QPushButton>(about, "Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(AppInfo::SiteAddress));
        QVERIFY(iface->state().focused);
        QTest::keyClick(link, key);
        QVERIFY(about.isVisible());
    }
    QCOMPARE(catcher.Opened, (QList<QUrl>{AppInfo::SiteUrl(), AppInfo::SiteUrl()}));
}

// Without its engine the hard level's item is greyed, and a screen reader finds the reason,
// the tooltip's text, as its description; the item is otherwise the menu's item as before.
void MainFormAccessibilityTest::GreyedHardLevelSaysWhyToScreenReaders() {
    QTemporaryDir empty;
    TFolderGuard there(empty.path().toStdString());
    TMainForm window;
    auto* menu = Part<QMenu>(window, "N11");
    auto* hard = Part<QAction>(window, "miLvlHard");
    QVERIFY(!hard->isEnabled());
    QAccessibleInterface* levels = QAccessible::queryAccessibleInterface(menu);
    const int index = int(menu->actions().indexOf(hard));
    QAccessibleInterface* item = levels->child(index);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Сложный (Crafty)"));
    QVERIFY(!hard->toolTip().isEmpty());
    // The tooltip is the reason as plain text, wrapped as rich text.
    QCOMPARE(item->text(QAccessible::Description),
             QTextDocumentFragment::fromHtml(hard->toolTip()).toPlainText());
    QVERIFY(item->state().disabled);
    QCOMPARE(item->parent(), levels);
    QCOMPARE(levels->indexOfChild(item), index);
    // The easy level's item is Qt's own, with no description.
    QAccessibleInterface* easy =
        levels->child(int(menu->actions().indexOf(Part<QAction>(window, "miLvlEasy"))));
    QCOMPARE(easy->text(QAccessible::Name), QStringLiteral("Простой (Tervix)"));
    QVERIFY(easy->text(QAccessible::Description).isEmpty());
}

// During the engine's wait the focus moves and p answers; a pick is refused aloud, and the
// board is left as it was.
void MainFormAccessibilityTest::TheBoardIsReadWhileTheEngineThinks() {
    TPoint focusMeanwhile{-1, -1};
    QStringList heardMeanwhile;
    // The engine's wait uses the window's board, which exists by the time it is made.
    TMainForm window({.EngineFactory = [&] {
        auto engine = std::make_unique<TE7E5Engine>();
        engine->DuringWait = [&] {
            TBoardControl& board = *BoardOf(window);
            const qsizetype before = Spoken.Notices.size();
            Keys(board, "Space");
            QTest::keyClick(&board, Qt::Key_Up);
            Keys(board, "p");
            focusMeanwhile = board.FocusSquare();
            heardMeanwhile = Spoken.Notices.mid(before);
        };
        return engine;
    }});
    TBoardControl& board = *BoardOf(window);
    Part<QAction>(window, "miLvlHard")->trigger();
    QVERIFY(ShowActive(window));
    Keys(board, "e2e4 Enter");
    QTRY_VERIFY(!board.ComputerToMove());
    QCOMPARE(focusMeanwhile, (TPoint{4, 2}));
    QCOMPARE(heardMeanwhile.size(), 2);
    QCOMPARE(heardMeanwhile[0], QStringLiteral("ход компьютера"));
    QVERIFY(heardMeanwhile[1].startsWith(QStringLiteral("Белые: король E1")));
    QCOMPARE(board.Position().GetSquare({4, 3}).Piece, cpPawn);
    QCOMPARE(board.PickedSquare(), (TPoint{-1, -1}));
}

QTEST_MAIN(MainFormAccessibilityTest)
#include "MainFormAccessibilityTest.moc"
