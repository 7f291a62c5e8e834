// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the About box, offscreen, with the engine and the boxes faked.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "AboutForm.h"
#include "BoardControl.h"
#include "BoardDrag.h"
#include "FakeEngine.h"
#include "FenBoard.h"
#include "FolderGuard.h"
#include "GameProgram.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "ModalWatch.h"
#include "Random.h"

namespace {

// Collects the addresses the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Kept in the order of the calls, repeats included, so a test that compares the whole list
    // also notices an address opened twice or one too many.
    QList<QUrl> Opened;
  public slots:
    // QDesktopServices finds this method by the name given to setUrlHandler, so it must stay a
    // slot called Open that takes one QUrl; a rename here has to be made in that string too.
    void Open(const QUrl& Url) { Opened.append(Url); }
};

// The search goes through all descendants and matches both the object name and the type. A missing
// part ends the whole run through qFatal, so callers may use the result without a null check.
template <class T> T* Part(QWidget& Window, const char* Name) {
    T* part = Window.findChild<T*>(QString::fromLatin1(Name));
    if (!part) qFatal("no part %s", Name);
    return part;
}

// The user drags the piece of Move to its target; true when the board took the move.
bool UserMoves(TBoardControl& Board, TChessMove Move) {
    return DragMove(Board, Move);
}

// Counts the ticks of a timer.
class TTickCounter : public QObject {
  public:
    // Runs from construction and is never reset, so a test either reads it against zero or
    // remembers a value and compares later.
    int Ticks = 0;

    // Qt drops a destroyed filter from the watched object by itself. The counter may therefore be
    // a local that goes before the window whose timer it watches.
    explicit TTickCounter(QObject* Timer) { Timer->installEventFilter(this); }
    // A QTimer receives one QEvent::Timer for each expiry, before it emits timeout. Returning
    // false passes the event on; returning true would swallow the tick, and the window would never
    // answer a move.
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Timer) ++Ticks;
        return false;
    }
};

// Files and ranks count from zero, seen from White's side: 4 is file E, 1 is rank 2 and 3 is rank
// 4. An engine's reply uses the flipped board, where the same numbers mean E7-E5.
const TChessMove E2E4{4, 1, 4, 3, 0};

// The text a tooltip shows for Tip: rendered as markup when Qt takes it for rich text.
QString ShownTip(const QString& Tip) {
    // Plain tips must skip the document, since setHtml would eat anything in them that looks like
    // a tag and join their lines. Rich ones are rendered so that tests compare what the user
    // reads, not the markup.
    if (!Qt::mightBeRichText(Tip)) return Tip;
    QTextDocument document;
    document.setHtml(Tip);
    return document.toPlainText();
}

// The hard level's tooltip as shown and the line on standard error, of a window made in
// the current folder.
std::pair<QString, QString> HardLevelReason() {
    // Standard error is diverted into a string for the lifetime of one window. Two windows made
    // here would give two lines and break the callers' comparison with a single tip.
    std::ostringstream said;
    std::streambuf* const previous = std::cerr.rdbuf(said.rdbuf());
    QString tip;
    {
        TMainForm window;
        tip = ShownTip(Part<QAction>(window, "miLvlHard")->toolTip());
    }
    // The old buffer must be back before the function returns: said is a local, and std::cerr
    // would otherwise go on writing to a destroyed buffer.
    std::cerr.rdbuf(previous);
    return {tip, QString::fromStdString(said.str())};
}

} // namespace

// The tests share one temporary folder, which stays the current folder for the whole run. Each
// starts with EnterFolder to put the engine file in the state it needs, then builds its own
// window, so that game, level and log do not carry over. Qt Test runs the private slots in the
// order of declaration, and a slot ending in _data supplies the rows for the slot of the same name
// without the suffix.
class MainFormTest : public QObject {
    Q_OBJECT
  private:
    // Declared before FHere, so it is destroyed after it: the folder must outlast the guard that
    // refers to it.
    QTemporaryDir FFolder;
    // Optional because the guard can start only in initTestCase, once the folder has proved valid,
    // and has to end in cleanupTestCase while the folder still exists.
    std::optional<TFolderGuard> FHere;

    // The test's folder, with crafty/crafty in it or without.
    void EnterFolder(bool WithEngine) {
        // The current folder does not change here, as initTestCase has already set it; only the
        // engine file comes or goes. Calling this repeatedly with the same argument is fine, and
        // the crafty folder itself stays behind when the file is removed.
        QDir dir(FFolder.path());
        if (WithEngine) {
            QVERIFY(dir.mkpath(QStringLiteral("crafty")));
            // An empty file is enough to enable the hard level. It is never started, because the
            // tests that play on that level pass an EngineFactory of their own.
            QFile file(dir.filePath(QStringLiteral("crafty/crafty")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            // The result is ignored on purpose: when no earlier test has made the file, there is
            // nothing to remove and remove returns false.
            dir.remove(QStringLiteral("crafty/crafty"));
        }
    }

  private slots:
    void initTestCase() {
        // The application-wide settings that the program's run makes before its window.
        SetUpApplication();
        QVERIFY(FFolder.isValid());
        FHere.emplace(FFolder.path().toStdString());
    }
    void cleanupTestCase() { FHere.reset(); }

    void StartUpState() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Chess Tervix 1.4"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.ChessTervix"));
        QVERIFY(!window.windowIcon().isNull());
        // The horizontal and vertical distances are added up, and 8 px in all are allowed: 5 px
        // right and 3 px down still passes, 5 and 4 does not.
        const QPoint offCentre =
            window.frameGeometry().center() - window.screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 8, "the window starts centred on the screen");
        QVERIFY(Part<QPlainTextEdit>(window, "mmLog")->toPlainText().isEmpty());
        QVERIFY(Part<QPlainTextEdit>(window, "mmLog")->isReadOnly());
        QVERIFY(!Part<QAction>(window, "miLvlHard")->isEnabled());
        QVERIFY(!Part<QAction>(window, "miLvlHard")->isChecked());
        QVERIFY(Part<QAction>(window, "miLvlEasy")->isChecked());
        QVERIFY(Part<QAction>(window, "aMoveList")->isChecked());
        QVERIFY(Part<QFrame>(window, "pnTools")->isVisible());
        QVERIFY2(!TimerOf(window)->isActive(), "nothing to do, so no timer is set");
        QVERIFY(BoardOf(window));
        QCOMPARE(BoardOf(window)->parentWidget(), Part<QWidget>(window, "pnBoard"));
        QCOMPARE(BoardOf(window)->size(), Part<QWidget>(window, "pnBoard")->size());
        QCOMPARE(BoardOf(window)->Position(), TChessPosition());
        QCOMPARE(Part<QLabel>(window, "pnAD")->text(),
                 QStringLiteral("m.example.org - игры для мобильных телефонов"));
    }

    void MenuReadsAsDesignedWithoutAccelerators() {
        EnterFolder(false);
        TMainForm window;
        QStringList titles;
        for (QAction* item : Part<QMenuBar>(window, "MainMenu")->actions()) titles << item->text();
        QCOMPARE(titles, (QStringList{"Игра", "Вид", "Уровень", "Помощь"}));
        const QStringList expected{"Новая",  "Выйти",  "Список ходов",     "О программе",
                                   "Мрамор", "Дерево", "Простой (Tervix)", "Сложный (Crafty)"};
        for (const QString& text : expected) {
            bool found = false;
            // findChildren goes down the whole object tree, so the items of the nested board menu
            // are found as well as those directly under the menu bar.
            for (QAction* action : window.findChildren<QAction*>())
                found = found || action->text() == text;
            QVERIFY2(found, qPrintable(text));
        }
        for (QAction* action : window.findChildren<QAction*>()) {
            QVERIFY2(!action->text().contains(u'&'), qPrintable(action->text()));
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        }
        QVERIFY(!Part<QAction>(window, "Alexa1")->isCheckable());
        QVERIFY(!Part<QAction>(window, "oboe1")->isCheckable());
    }

    // Below the menu bar, whatever its height: the board panel 361 x 325, the log panel at
    // its right, the advert strip across the bottom 38 lines.
    void StoredLayoutPlacesThePanels() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The expected numbers fit together: the board panel and the log panel make 361 + 185 =
        // 546 across, and the panels with the advert strip make 325 + 38 = 363 down. A change to
        // one panel therefore needs a matching change in its neighbour and in this size.
        QCOMPARE(window.centralWidget()->size(), QSize(546, 363));
        QCOMPARE(window.centralWidget()->y(), Part<QMenuBar>(window, "MainMenu")->height());
        const struct {
            const char* Name;
            QRect Place;
        } parts[] = {{"pnBoard", {0, 0, 361, 325}},
                     {"pnTools", {361, 0, 185, 325}},
                     {"mmLog", {1, 1, 183, 323}},
                     {"pnAD", {0, 325, 546, 38}}};
        for (const auto& part : parts) {
            QWidget* widget = Part<QWidget>(window, part.Name);
            // The log's place is taken relative to its own parent, where it sits one pixel inside
            // on each side: 185 - 2 = 183 wide and 325 - 2 = 323 high. The other parts are mapped
            // to the central widget, so their depth in the widget tree does not matter.
            const QRect place =
                part.Name == QStringLiteral("mmLog")
                    ? widget->geometry()
                    : QRect(widget->mapTo(window.centralWidget(), QPoint(0, 0)), widget->size());
            QVERIFY2(place == part.Place, part.Name);
        }
        QCOMPARE(BoardOf(window)->size(), QSize(361, 325));
    }

    void PartsCarryTheirSettings() {
        EnterFolder(false);
        TMainForm window;
        // QFont::family gives the family that was asked for, not the one the system substituted,
        // so this holds on machines that lack the font.
        QCOMPARE(window.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(window.font().pointSize(), 8);
        auto* board = Part<QFrame>(window, "pnBoard");
        // The palette colour below is painted only when the widget fills its own background, so
        // the flag and the colour are checked together, here and for the advert.
        QVERIFY(board->autoFillBackground());
        QCOMPARE(board->palette().color(QPalette::Window), QColor(128, 128, 0));
        QCOMPARE(board->frameShape(), QFrame::NoFrame);
        auto* advert = Part<QLabel>(window, "pnAD");
        QVERIFY(advert->autoFillBackground());
        QCOMPARE(advert->palette().color(QPalette::Window), QColor(0, 0, 0));
        QCOMPARE(advert->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        QCOMPARE(advert->font().family(), QStringLiteral("Trebuchet MS"));
        QCOMPARE(advert->font().pointSize(), 16);
        QVERIFY(advert->font().bold());
        QCOMPARE(advert->alignment(), Qt::AlignCenter);
        QCOMPARE(advert->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(advert->toolTip(), QStringLiteral("Нажмите для перехода на сайт мобильных игр"));
        auto* tools = Part<QFrame>(window, "pnTools");
        QCOMPARE(tools->frameShape(), QFrame::Panel);
        QCOMPARE(tools->frameShadow(), QFrame::Raised);
        QCOMPARE(tools->lineWidth(), 1);
        auto* log = Part<QPlainTextEdit>(window, "mmLog");
        QCOMPARE(log->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(log->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(log->font().pointSize(), 9);
        QVERIFY(log->font().bold());
        QCOMPARE(BoardOf(window)->cursor().shape(), Qt::ArrowCursor);
    }

    // Each menu's items in order, "-" for a separator line, with their names and marks.
    void MenuTreeAsStored() {
        EnterFolder(false);
        TMainForm window;
        // Turns one menu into lines such as "aMoveList: Список ходов [x]". An item that cannot be
        // checked gets no mark at all, which tells it apart from an unchecked one, marked "[ ]".
        const auto items = [](QMenu* Menu) {
            QStringList list;
            for (QAction* item : Menu->actions()) {
                const QString mark = !item->isCheckable() ? QString()
                                     : item->isChecked()  ? QStringLiteral(" [x]")
                                                          : QStringLiteral(" [ ]");
                const QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
                // For an item that opens a submenu the name is taken from the submenu, as with
                // "N10: Доска", and not from the action that stands for it.
                const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
                list << name + QStringLiteral(": ") + text + mark;
            }
            return list;
        };
        QStringList bar;
        for (QAction* item : Part<QMenuBar>(window, "MainMenu")->actions())
            bar << item->menu()->objectName() + QStringLiteral(": ") + item->text();
        QCOMPARE(bar, (QStringList{"N1: Игра", "N7: Вид", "N11: Уровень", "N3: Помощь"}));
        QCOMPARE(items(Part<QMenu>(window, "N1")),
                 (QStringList{"N6: Новая", "N5: -", "N2: Выйти"}));
        QCOMPARE(items(Part<QMenu>(window, "N7")),
                 (QStringList{"aMoveList: Список ходов [x]", "N9: -", "N10: Доска"}));
        QCOMPARE(items(Part<QMenu>(window, "N10")),
                 (QStringList{"Alexa1: Мрамор", "oboe1: Дерево"}));
        QCOMPARE(
            items(Part<QMenu>(window, "N11")),
            (QStringList{"miLvlEasy: Простой (Tervix) [x]", "miLvlHard: Сложный (Crafty) [ ]"}));
        QCOMPARE(items(Part<QMenu>(window, "N3")), (QStringList{"aAbout: О программе"}));
    }

    void HidingTheLogGivesTheBoardTheWholeWidth() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.centralWidget();
        QWidget* board = Part<QWidget>(window, "pnBoard");
        QAction* moveList = Part<QAction>(window, "aMoveList");
        // Layouts settle through posted events, so widths are polled and not read once. 185 is the
        // width of the log panel, which the board panel gains when the log is hidden and gives
        // back when it returns.
        QTRY_COMPARE(board->width(), client->width() - 185);
        moveList->trigger();
        QVERIFY(!moveList->isChecked());
        QTRY_COMPARE(board->width(), client->width());
        QTRY_COMPARE(BoardOf(window)->width(), client->width());
        QVERIFY(!Part<QWidget>(window, "pnTools")->isVisible());
        moveList->trigger();
        QVERIFY(moveList->isChecked());
        QTRY_COMPARE(board->width(), client->width() - 185);
        QTRY_COMPARE(BoardOf(window)->width(), client->width() - 185);
        QVERIFY(Part<QWidget>(window, "pnTools")->isVisible());
    }

    // Shrunk as far as it goes, with the log shown or hidden, the window keeps a board of
    // squares that hold the half-size pieces, and the advert's whole caption.
    void ShrunkWindowKeepsAPlayableBoardAndTheWholeAdvert_data() {
        QTest::addColumn<bool>("Log");
        QTest::newRow("log shown") << true;
        QTest::newRow("log hidden") << false;
    }
    void ShrunkWindowKeepsAPlayableBoardAndTheWholeAdvert() {
        QFETCH(bool, Log);
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!Log) Part<QAction>(window, "aMoveList")->trigger();
        // A size far below the minimum makes the window fall back to the smallest one its layout
        // permits. The next line waits until that has happened, and processEvents then lets the
        // children take their places before they are measured.
        window.resize(1, 1);
        QTRY_VERIFY(window.width() > 1);
        QCoreApplication::processEvents();
        const QSize board = BoardOf(window)->size();
        // Eight squares of 37 px need 296 px in each direction.
        QVERIFY2(board.width() >= 8 * 37 && board.height() >= 8 * 37,
                 qPrintable(QStringLiteral("%1x%2").arg(board.width()).arg(board.height())));
        auto* advert = Part<QLabel>(window, "pnAD");
        // Measured with the label's own font metrics, so the check also holds when another font
        // with wider letters stands in for the one requested.
        const int caption = advert->fontMetrics().horizontalAdvance(advert->text());
        QVERIFY2(advert->contentsRect().width() >= caption,
                 qPrintable(QStringLiteral("%1 px for %2").arg(advert->width()).arg(caption)));
        QVERIFY(advert->geometry().right() < window.width());
        QCOMPARE(Part<QFrame>(window, "pnTools")->isVisible(), Log);
    }

    void HardLevelTwiceMakesOneEngineAndTwoNewGames() {
        EnterFolder(true);
        // Declared outside the window's scope because the engine still writes to it when the
        // window destroys it; the last check reads that count after the window is gone.
        TEngineLog log;
        {
            TMainForm window({.EngineFactory = [&] { return std::make_unique<TFakeEngine>(log); }});
            QAction* hard = Part<QAction>(window, "miLvlHard");
            QAction* easy = Part<QAction>(window, "miLvlEasy");
            QVERIFY(hard->isEnabled());
            hard->trigger();
            hard->trigger();
            // The second choice of the hard level reuses the engine and only starts a new game.
            // The two easy choices below raise the count to four and end nothing: the engine is
            // kept through the easy level until the window itself goes.
            QCOMPARE(log.Made, 1);
            QCOMPARE(log.NewGames, 2);
            QVERIFY(hard->isChecked());
            QVERIFY(!easy->isChecked());
            easy->trigger();
            easy->trigger();
            QVERIFY(easy->isChecked());
            QVERIFY(!hard->isChecked());
            QCOMPARE(log.Ended, 0);
            QCOMPARE(log.NewGames, 4);
        }
        QCOMPARE(log.Ended, 1);
    }

    void EngineErrorReachesTheMessageBoxAndTheEasyLevelAnswers() {
        EnterFolder(true);
        // RandSeed is a global, so this overwrites whatever earlier tests have left in it before
        // the game begins.
        RandSeed = 0;
        TEngineLog log;
        QStringList boxes;
        TMainForm window({.EngineFactory =
                              [&] {
                                  auto engine = std::make_unique<TFakeEngine>(log);
                                  // The engine starts normally and fails only when its reply is
                                  // awaited, after White's move is already on the board. That move
                                  // must survive the switch of level, as the complete log line
                                  // below shows.
                                  engine->FailIn = "ReadReply";
                                  engine->Failure = "Движок Crafty завершил работу.";
                                  return engine;
                              },
                          .MessageBox = [&](const QString& Text) { boxes << Text; }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        QTRY_COMPARE(Part<QPlainTextEdit>(window, "mmLog")->toPlainText(),
                     QStringLiteral("E2-E4 E7-E5"));
        // One failure gives one message. The MessageBox callback takes the place of the real box,
        // so nothing modal waits for a click here.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].contains(QStringLiteral("завершил работу")));
        QVERIFY(Part<QAction>(window, "miLvlEasy")->isChecked());
        QVERIFY(!Part<QAction>(window, "miLvlHard")->isChecked());
        // The failed engine is ended at the switch, while the window is still open, yet the level
        // stays available for another try.
        QVERIFY(Part<QAction>(window, "miLvlHard")->isEnabled());
        QCOMPARE(log.Ended, 1);
        QCOMPARE(BoardOf(window)->cursor().shape(), Qt::ArrowCursor);
    }

    // A close asked for while the engine thinks hides the window at once and cuts the wait
    // short: the engine ends, nothing answers in its place, and the program ends.
    void CommandsWaitWhileTheEngineThinksAndClosingEndsIt() {
        EnterFolder(true);
        TEngineLog log;
        // All three start as false, so the checks fail if the engine's wait is never reached.
        bool greyed = false, hiddenAtOnce = false, engineKept = false;
        // The engine's wait looks at the window, which exists by the time it is made.
        TMainForm window({.EngineFactory = [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            // This runs in the middle of the wait for the reply, the moment when the commands must
            // be greyed and a close must not pull the engine away.
            engine->DuringWait = [&] {
                greyed = BoardOf(window)->cursor().shape() == Qt::WaitCursor &&
                         !Part<QAction>(window, "N6")->isEnabled() &&
                         !Part<QAction>(window, "miLvlEasy")->isEnabled();
                window.close();
                hiddenAtOnce = !window.isVisible();
                // Right after the close the engine must still exist, because its own wait is still
                // running on the stack. It may end only once that call has returned.
                engineKept = log.Ended == 0;
            };
            return engine;
        }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        QCOMPARE(log.NewGames, 1);
        // The move only arranges for a reply. The engine is asked later, from the event loop that
        // exec runs below.
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        QObject guard;
        // A way out if the window fails to end the program: the exit code is then 2 and the
        // comparison with 0 fails instead of hanging. The guard object is the timer's context, so
        // leaving the test cancels the shot and it cannot stop the event loop of a later test.
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(greyed);
        QVERIFY(hiddenAtOnce);
        QVERIFY(engineKept);
        // One reply begun, one cancel and no second game: the cut wait is not taken for an engine
        // failure, which would have brought in the easy level's answer.
        QCOMPARE(log.Replies, 1);
        QCOMPARE(log.Cancels, 1);
        QCOMPARE(log.NewGames, 1);
        // White's move was made, but a log line is written only together with the reply, so an
        // interrupted turn leaves nothing.
        QVERIFY(Part<QPlainTextEdit>(window, "mmLog")->toPlainText().isEmpty());
        QCOMPARE(log.Ended, 1);
        QVERIFY(!TimerOf(window)->isActive());
    }

    void ClosingAnIdleWindowEndsTheEngineAtOnce() {
        EnterFolder(true);
        TEngineLog log;
        TMainForm window({.EngineFactory = [&] { return std::make_unique<TFakeEngine>(log); }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        // N2 is the menu's exit item. With no reply pending, the engine has ended by the time
        // trigger returns, although the window object still exists.
        Part<QAction>(window, "N2")->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(log.Ended, 1);
        QVERIFY(!TimerOf(window)->isActive());
    }

    // The real box of a game's end: captioned "Шахматы", the text, one OK button, no icon,
    // wide enough for its caption; the board's hourglass stays until it is closed.
    void GameEndBoxIsPlain() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // White: Kf6, Qg1; Black: Kh8. Qg1-g7 mates.
        BoardOf(window)->SetPosition(BoardFromFen("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1"));
        QString caption, text;
        // The starting values of format, icon and cursor differ from the expected ones, so a
        // callback that never reaches the box cannot pass by accident.
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::Critical;
        qsizetype buttons = 0;
        int width = 0;
        Qt::CursorShape boardCursor = Qt::BlankCursor;
        // The details are copied while the box is open, since it may no longer exist once OK is
        // clicked. Other modal widgets are passed over by the cast, and the click is what lets the
        // blocked game go on.
        TModalWatch watch([&](QWidget* Modal) {
            auto* box = qobject_cast<QMessageBox*>(Modal);
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            icon = box->icon();
            buttons = box->buttons().size();
            width = box->width();
            boardCursor = BoardOf(window)->cursor().shape();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        // From file 6, rank 0 to file 6, rank 6 is G1-G7 from White's side.
        QVERIFY(UserMoves(*BoardOf(window), TChessMove{6, 0, 6, 6, 0}));
        QTRY_VERIFY(watch.Seen);
        QCOMPARE(caption, QStringLiteral("Шахматы"));
        QCOMPARE(text, QStringLiteral("Белые выиграли."));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons, 1);
        // At 152 px a desktop's title bar cut the caption to "Ш… ты": its icon and buttons
        // took some 120 px at 96 dpi. The box leaves that much beside the caption in the bold
        // title font.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        // Bold gives the wider caption, so the limit is on the strict side. A caption of 60 px,
        // for instance, requires a box of at least 180 px.
        titleFont.setBold(true);
        const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption);
        QVERIFY2(
            width >= captionWidth + 120,
            qPrintable(QStringLiteral("box %1 px, caption %2 px").arg(width).arg(captionWidth)));
        QCOMPARE(boardCursor, Qt::WaitCursor);
        QTRY_COMPARE(BoardOf(window)->cursor().shape(), Qt::ArrowCursor);
        // The mating move gets no reply, and without a reply no log line is written.
        QVERIFY(Part<QPlainTextEdit>(window, "mmLog")->toPlainText().isEmpty());
    }

    // An idle game sets no timer and gets no tick; the user's move sets one single shot for
    // the next tick of the grid, and the reply leaves none set.
    void TimerIsSetOnlyWhileAReplyIsPending() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TTickCounter counter(TimerOf(window));
        // 250 ms spans two full periods of the 100 ms grid, so a repeating timer would show up
        // here as at least two ticks.
        QTest::qWait(250);
        QCOMPARE(counter.Ticks, 0);
        QVERIFY(!TimerOf(window)->isActive());
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        // Read directly after the move, before the event loop runs again: the tick must be set by
        // then but cannot have fired yet. At most one whole period may remain.
        QVERIFY(TimerOf(window)->isActive());
        QVERIFY(TimerOf(window)->isSingleShot());
        QCOMPARE(TimerOf(window)->timerType(), Qt::PreciseTimer);
        QVERIFY(TimerOf(window)->remainingTime() <= 100);
        QTRY_COMPARE(Part<QPlainTextEdit>(window, "mmLog")->toPlainText(),
                     QStringLiteral("E2-E4 E7-E5"));
        QVERIFY(!TimerOf(window)->isActive());
        // Remembered so that the second wait shows that the reply did not set the timer again.
        const int ticks = counter.Ticks;
        QCOMPARE(ticks, 1);
        QTest::qWait(250);
        QCOMPARE(counter.Ticks, ticks);
    }

    // The replies keep to one 100 ms grid, on either level: two moves made at different
    // points between two ticks are answered a whole number of periods apart, each within a
    // period of its drop.
    void RepliesKeepToTheTickGrid_data() {
        QTest::addColumn<bool>("Hard");
        QTest::newRow("easy") << false;
        QTest::newRow("hard") << true;
    }
    void RepliesKeepToTheTickGrid() {
        QFETCH(bool, Hard);
        // Only the hard rows need the engine file; on the easy rows the factory is never called,
        // which the count of replies at the end confirms.
        EnterFolder(Hard);
        TEngineLog log;
        TMainForm window({.EngineFactory = [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            // E7-E5, then D7-D5 (flipped orientation).
            engine->DuringWait = [&log, &engine = *engine] {
                // The counter already includes the reply being awaited, so 2 means the second one.
                // Changing Reply at this point still affects the answer about to be given.
                if (log.Replies == 2) engine.Reply = TChessMove{3, 1, 3, 3, 0};
            };
            return engine;
        }});
        if (Hard) Part<QAction>(window, "miLvlHard")->trigger();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        // The moment of the first reply on the test's own clock: 5 ms elapsed with 60 ms remaining
        // gives 65. The second move is made no sooner than 237 ms after that, two whole periods
        // and 37 ms, so that it falls between two ticks.
        const qint64 firstDue = clock.elapsed() + TimerOf(window)->remainingTime();
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
        // 37 ms past a tick, whatever the machine's load has made of the wait.
        QTest::qWait(int(std::max<qint64>(0, firstDue + 237 - clock.elapsed())));
        QVERIFY(UserMoves(*BoardOf(window), TChessMove{3, 1, 3, 3, 0}));
        const int remaining = TimerOf(window)->remainingTime();
        const qint64 secondDue = clock.elapsed() + remaining;
        QVERIFY(remaining >= 0 && remaining <= 100);
        // Whole periods leave nothing over. A move 237 ms after the first tick with 63 ms
        // remaining is due at 300, which gives 0. Both clocks count whole milliseconds, so 3 ms
        // either way are allowed: 302 gives 2 and 298 gives 98, while a timer restarted at the
        // drop would be due at 337 and give 37.
        const qint64 offGrid = (secondDue - firstDue) % 100;
        QVERIFY2(offGrid <= 3 || offGrid >= 97, qPrintable(QString::number(offGrid)));
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
        const QString moves = Part<QPlainTextEdit>(window, "mmLog")->toPlainText();
        // Only the fake engine's replies are known in advance. On the easy level the test just
        // counts lines: one line break means two full moves.
        if (Hard)
            QCOMPARE(moves, QStringLiteral("E2-E4 E7-E5\nD2-D4 D7-D5"));
        else
            QCOMPARE(moves.count(u'\n'), 1);
        QCOMPARE(log.Replies, Hard ? 2 : 0);
        QVERIFY(Part<QAction>(window, "miLvlHard")->isChecked() == Hard);
    }

    // No timer is set while the engine is awaited, and a tick delivered then finds the reply
    // under way by the controller's own flag, even with the board's pointer reset: the reply
    // lands once.
    void NestedTickDuringTheEngineWaitDoesNothing() {
        EnterFolder(true);
        TEngineLog log;
        // timerSet starts as true and thinking as false, the failing value of each, in case the
        // wait is never entered.
        bool thinking = false, timerSet = true;
        // The engine's wait looks at the window, which exists by the time it is made.
        TMainForm window({.EngineFactory = [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->DuringWait = [&] {
                if (log.Replies > 1) return; // a nested reply: the guard has failed
                BoardOf(window)->unsetCursor();
                // Runs the event loop for more than two periods, so a timer left active would get
                // its chance to fire during the engine's wait.
                QTest::qWait(250);
                timerSet = TimerOf(window)->isActive();
                // The controller's thinking state, as the window shows it: "Новая" greyed.
                thinking = !Part<QAction>(window, "N6")->isEnabled();
                // A direct connection runs the tick handler at once, inside the wait, just as a
                // late tick would. The method is looked up by name, so it must remain a slot or
                // invokable.
                QMetaObject::invokeMethod(&window, "TimerTimer", Qt::DirectConnection);
            };
            return engine;
        }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
        QVERIFY(thinking);
        QVERIFY(!timerSet);
        QCOMPARE(log.Replies, 1);
        QCOMPARE(Part<QPlainTextEdit>(window, "mmLog")->toPlainText(),
                 QStringLiteral("E2-E4 E7-E5"));
        QCOMPARE(BoardOf(window)->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!TimerOf(window)->isActive());
    }

    // What an engine printed reaches the box as it stands: plain text, never markup.
    void EngineTextIsShownAsPlainText() {
        EnterFolder(true);
        TEngineLog log;
        // If this were taken for markup, the picture's stated size alone would make the box about
        // 3000 px high. The limit of 1000 px on the size hint below catches that even though no
        // picture is ever loaded.
        const std::string markup = "<h1><font color=red>WARNING</font></h1><a "
                                   "href=\"https://example.org/fix\">Click</a><img width=3000 "
                                   "height=3000>";
        TMainForm window({.EngineFactory = [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->FailIn = "ReadReply";
            engine->Failure = markup;
            return engine;
        }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        int height = 0;
        TModalWatch watch([&](QWidget* Modal) {
            auto* box = qobject_cast<QMessageBox*>(Modal);
            if (!box) return;
            text = box->text();
            format = box->textFormat();
            height = box->sizeHint().height();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        QVERIFY(UserMoves(*BoardOf(window), E2E4));
        QTRY_VERIFY(watch.Seen);
        QCOMPARE(format, Qt::PlainText);
        // The engine's text comes first, unchanged, and the window adds one line of its own about
        // the level.
        QCOMPARE(text, QString::fromStdString(markup) +
                           QStringLiteral("\nИгра продолжается на уровне «Простой (Tervix)»."));
        QVERIFY2(height < 1000, qPrintable(QString::number(height)));
    }

    // However many notes the engine has, the box shows a few lines whole, counts the rest
    // and keeps OK on the screen; the details hold every note. A box of few lines has no
    // details.
    void NotesBoxShowsAFewAndKeepsTheRestInItsDetails_data() {
        QTest::addColumn<int>("Notes");
        QTest::addColumn<int>("Shown");
        QTest::addColumn<bool>("Details");
        // Header, notes and level line are shown whole up to 12 lines: one note makes 3, ten make
        // 12. Eleven would make 13, so the box keeps its first ten lines, a line with the count of
        // the rest, and the level line, which is 12 again, and the details appear.
        QTest::newRow("one") << 1 << 3 << false;
        QTest::newRow("ten") << 10 << 12 << false;
        QTest::newRow("eleven") << 11 << 12 << true;
        QTest::newRow("three thousand") << 3000 << 12 << true;
    }
    void NotesBoxShowsAFewAndKeepsTheRestInItsDetails() {
        QFETCH(int, Notes);
        QFETCH(int, Shown);
        QFETCH(bool, Details);
        EnterFolder(true);
        TEngineLog log;
        TFakeEngine* engine = nullptr;
        TMainForm window({.EngineFactory = [&] {
            auto made = std::make_unique<TFakeEngine>(log);
            // A plain pointer to the engine that the window now owns. It is valid while the window
            // keeps that engine, and the level is not changed again in this test.
            engine = made.get();
            return made;
        }});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Part<QAction>(window, "miLvlHard")->trigger();
        QVERIFY(engine);
        std::vector<std::string> notes;
        for (int i = 1; i <= Notes; ++i)
            notes.push_back("the engine has no option \"Option" + std::to_string(i) + "\"");
        QString text, details;
        QSize size;
        TModalWatch watch([&](QWidget* Modal) {
            auto* box = qobject_cast<QMessageBox*>(Modal);
            if (!box) return;
            text = box->text();
            details = box->detailedText();
            size = box->sizeHint();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        // Hands the notes to the window through the engine's own callback, without a move being
        // played.
        engine->OnNotes(notes);
        QTRY_VERIFY(watch.Seen);
        const QStringList lines = text.split(u'\n');
        QCOMPARE(lines.size(), Shown);
        QCOMPARE(lines.first(), QStringLiteral("Замечания шахматной программы:"));
        QCOMPARE(lines.last(), QStringLiteral("Игра продолжается на уровне «Сложный (Crafty)»."));
        // The closing quote matters: without it, "Option1" would also be found in "Option10" or
        // "Option11".
        QVERIFY(text.contains(QStringLiteral("\"Option1\"")));
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY2(size.height() < screen.height() && size.width() < screen.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QCOMPARE(!details.isEmpty(), Details);
        // The remaining checks concern cut boxes only. With 11 notes there are 13 lines, of which
        // the first ten and the last are shown, so the line before last counts 13 - 11 = 2; with
        // 3000 notes it counts 2991.
        if (!Details) return;
        // The header, the notes and the level's line, less the ten first and the last.
        QCOMPARE(lines[Shown - 2],
                 QStringLiteral("Ещё строк: %1, они в подробностях.").arg(Notes + 2 - 11));
        const QString last = QStringLiteral("\"Option%1\"").arg(Notes);
        QVERIFY(!text.contains(last));
        QVERIFY(details.contains(last));
        // Notes + 2 lines are parted by one line break fewer: 11 notes make 13 lines and 12
        // breaks, so the details repeat the header and the level line too.
        QCOMPARE(details.count(u'\n'), Notes + 1);
    }

    // A crafty/crafty that is a link to nothing greys the hard level out, and the item and
    // the standard error say why, naming the link and where else the game looked.
    void ADanglingEngineLinkSaysWhy() {
        EnterFolder(false);
        // EnterFolder(false) has just removed any engine file, which matters because QFile::link
        // does not replace an existing name.
        QDir(FFolder.path()).mkpath(QStringLiteral("crafty"));
        const QString link = QDir(FFolder.path()).filePath(QStringLiteral("crafty/crafty"));
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/engine"), link));
        std::ostringstream said;
        std::streambuf* const previous = std::cerr.rdbuf(said.rdbuf());
        QString tip;
        bool enabled = true, shown = false;
        {
            TMainForm window;
            QAction* hard = Part<QAction>(window, "miLvlHard");
            enabled = hard->isEnabled();
            tip = ShownTip(hard->toolTip());
            // A QMenu does not show its items' tooltips unless told to, so the reason would be set
            // but invisible without this property.
            shown = Part<QMenu>(window, "N11")->toolTipsVisible();
        }
        std::cerr.rdbuf(previous);
        // Removed before the first check that can leave the test early. A leftover link would
        // spoil later tests: opening crafty/crafty for writing would follow it to a folder that
        // does not exist.
        QFile::remove(link);
        QVERIFY(!enabled);
        QVERIFY(shown);
        QVERIFY2(tip.contains(link + QStringLiteral(" — ссылка на несуществующий файл "
                                                    "/nonexistent/engine.")),
                 qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("lib/games/chesstervix/crafty/crafty")),
                 qPrintable(tip));
        // Exact equality also proves that a single window writes the reason once, and nothing else
        // with it.
        QCOMPARE(QString::fromStdString(said.str()), tip + QStringLiteral("\n"));
    }

    // A folder name or link target with markup in it shows in the tooltip as the text it is,
    // and one with control characters reaches the tooltip and standard error escaped.
    void HardLevelReasonIsPlainAndPrintable_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Target");
        // A piece of text that must appear both in the rendered tooltip and on standard error.
        QTest::addColumn<QString>("Shown");
        const QString plain = QStringLiteral("plain");
        const QString lost = QStringLiteral("/nonexistent/engine");
        QTest::newRow("heading in the folder")
            << QStringLiteral("<h1><font color=red>BIG") << lost
            << QStringLiteral("<h1><font color=red>BIG/crafty/crafty");
        // The slash in the closing tag splits this name into two nested folders, both of which
        // mkpath makes. The entity must come out as typed and not as a bare ampersand.
        QTest::newRow("entity and tags in the folder")
            << QStringLiteral("<b>a</b> &amp; <i>") << lost
            << QStringLiteral("<b>a</b> &amp; <i>/crafty/crafty");
        // The target does not begin with a slash, so it is a relative link; the message must quote
        // it as stored and not resolve it against the folder.
        QTest::newRow("picture as the link target")
            << plain << QStringLiteral("<img src=/nonexistent/picture.png>")
            << QStringLiteral("ссылка на несуществующий файл <img "
                              "src=/nonexistent/picture.png>.");
        // The name holds a real escape character and a real line break. The expected text has them
        // spelled out with a backslash, as \x1b and \n, so the message stays on one line.
        QTest::newRow("escape sequence in the folder")
            << QStringLiteral("red\x1b[31mtext\nline") << lost
            << QStringLiteral("red\\x1b[31mtext\\nline/crafty/crafty");
        QTest::newRow("escape sequence as the link target")
            << plain << QStringLiteral("/tmp/\x1b]0;title\x07")
            << QStringLiteral("/tmp/\\x1b]0;title\\x07.");
    }
    void HardLevelReasonIsPlainAndPrintable() {
        QFETCH(QString, Name);
        QFETCH(QString, Target);
        QFETCH(QString, Shown);
        EnterFolder(false);
        const QString folder = QDir(FFolder.path()).filePath(Name);
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/crafty")));
        QVERIFY(QFile::link(Target, folder + QStringLiteral("/crafty/crafty")));
        std::pair<QString, QString> reason;
        {
            // The inner guard makes the odd folder current only while the window is built. Its
            // scope closes before the folder is deleted below.
            const TFolderGuard inside(folder.toStdString());
            reason = HardLevelReason();
        }
        QFile::remove(folder + QStringLiteral("/crafty/crafty"));
        QDir(folder).removeRecursively();
        const auto& [tip, said] = reason;
        QVERIFY2(tip.contains(Shown), qPrintable(tip));
        QVERIFY2(said.contains(Shown), qPrintable(said));
        QCOMPARE(said, tip + QStringLiteral("\n"));
        // The final line break, which belongs to the output, is cut off first. In the rest no
        // character may lie below the space or be 0x7f, the delete character.
        for (const QChar c : said.chopped(1))
            QVERIFY2(c >= u' ' && c != QChar(0x7f), qPrintable(said));
    }

    void SkinsSwitchWithoutMarks() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The picture of the starting skin, so the later comparisons also show that a new window
        // begins with marble. Choosing marble a second time must change nothing.
        const QImage marble = BoardOf(window)->grab().toImage();
        Part<QAction>(window, "oboe1")->trigger();
        const QImage wood = BoardOf(window)->grab().toImage();
        Part<QAction>(window, "Alexa1")->trigger();
        QCOMPARE(BoardOf(window)->grab().toImage(), marble);
        Part<QAction>(window, "Alexa1")->trigger();
        QCOMPARE(BoardOf(window)->grab().toImage(), marble);
        QVERIFY(wood != marble);
        QVERIFY(!Part<QAction>(window, "Alexa1")->isChecked());
        QVERIFY(!Part<QAction>(window, "oboe1")->isChecked());
    }

    void AboutBoxOpensAndCloses() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title, label;
        bool isDefault = false, openAfterEscape = false, closedByReturn = false;
        TModalWatch watch([&](QWidget* Modal) {
            auto* about = qobject_cast<TAboutForm*>(Modal);
            if (!about) return;
            title = about->windowTitle();
            if (auto* label2 = about->findChild<QLabel*>(QStringLiteral("Label2")))
                label = label2->text();
            auto* ok = about->findChild<QPushButton*>(QStringLiteral("Button1"));
            isDefault = ok && ok->isDefault();
            // Escape must leave the box open and Return must close it through its default button.
            // Keep this order: Return also ends the modal loop, so nothing can be tested on the
            // open box after it.
            QTest::keyClick(about, Qt::Key_Escape);
            openAfterEscape = about->isVisible();
            QTest::keyClick(about, Qt::Key_Return);
            closedByReturn = !about->isVisible();
        });
        Part<QAction>(window, "aAbout")->trigger();
        // Checked without waiting, because trigger returns only after the box has been closed.
        QVERIFY(watch.Seen);
        QCOMPARE(title, QStringLiteral("О программе"));
        QCOMPARE(label, QStringLiteral("Шахматы Chess Tervix"));
        QVERIFY(isDefault);
        QVERIFY(openAfterEscape);
        QVERIFY(closedByReturn);
        // The box must not stay behind as a child of the window, or each opening would add
        // another.
        QVERIFY(window.findChildren<TAboutForm*>().isEmpty());
    }

    void AboutBoxPartsAsStored() {
        EnterFolder(false);
        TAboutForm about;
        // Equal minimum and maximum sizes mean the user cannot resize the box.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(about.height(), 104);
        QVERIFY(about.width() >= 336);
        QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(about.font().family(), QStringLiteral("MS Sans Serif"));
        auto* image = Part<QLabel>(about, "Image1");
        QCOMPARE(image->geometry(), QRect(16, 16, 37, 37));
        // Measured in logical pixels, so the icon counts as 32 x 32 on a high-density screen as
        // well, where its pixmap holds more.
        QCOMPARE(image->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(image->alignment() & (Qt::AlignLeft | Qt::AlignTop), Qt::AlignLeft | Qt::AlignTop);
        auto* button = Part<QPushButton>(about, "Button1");
        QCOMPARE(button->geometry(), QRect(12, 60, 75, 25));
        QCOMPARE(button->text(), QStringLiteral("OK"));
        auto* title = Part<QLabel>(about, "Label2");
        QCOMPARE(title->pos(), QPoint(64, 16));
        QCOMPARE(title->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(title->font().pointSize(), 18);
        QVERIFY(title->font().bold());
        auto* caption = Part<QLabel>(about, "Label3");
        QCOMPARE(caption->pos(), QPoint(120, 68));
        QCOMPARE(caption->text(), QStringLiteral("Сайт в интернете:"));
        QCOMPARE(caption->font(), about.font());
        auto* link = Part<QLabel>(about, "Label1");
        // 216 is the least position, not a fixed one: with a wide font the caption, which starts
        // at 120, may reach further, and the link must then begin to its right.
        QVERIFY(link->x() >= 216 && link->x() > caption->geometry().right());
        QCOMPARE(link->y(), 68);
        QVERIFY(link->text().contains(QStringLiteral("https://games.example.org/")));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(link->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(link->font().pointSize(), 8);
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }

    // The box stands in the middle of the screen even when the main window has been moved.
    void AboutBoxStartsCentredOnTheScreen() {
        EnterFolder(false);
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Moved to the corner of the screen, so a box centred on its parent window would stand
        // clearly away from the screen's middle and fail.
        window.move(window.screen()->availableGeometry().topLeft() + QPoint(3, 5));
        // Starts far beyond the 8 px allowed, so the check fails if the box never appears.
        QPoint offCentre(1000, 1000);
        TModalWatch watch([&](QWidget* About) {
            offCentre =
                About->frameGeometry().center() - window.screen()->availableGeometry().center();
        });
        Part<QAction>(window, "aAbout")->trigger();
        QVERIFY(watch.Seen);
        QVERIFY2(offCentre.manhattanLength() <= 8, "the About box starts centred on the screen");
    }

    void AdvertAndAboutLinkOpenTheSameAddress() {
        EnterFolder(false);
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
        TMainForm window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLabel* advert = Part<QLabel>(window, "pnAD");
        // A right click, and a left press let go outside the strip, open nothing.
        QTest::mouseClick(advert, Qt::RightButton);
        // The press lands in the strip and the release 20 px above its top edge. The label still
        // receives that release, so it has to look at the position itself before it opens
        // anything.
        QTest::mousePress(advert, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(advert, Qt::LeftButton, {}, QPoint(20, -20));
        QTest::mouseClick(advert, Qt::LeftButton);
        TAboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QLabel* link = Part<QLabel>(about, "Label1");
        // The click is aimed at the start of the text, 8 px from the left at half height, since a
        // link in a label reacts only where its text is.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
        // Taken back before the comparison, which may leave the test early, so that the handler
        // never refers to a destroyed catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        const QUrl site(QStringLiteral("https://games.example.org/?f=chesstervix"));
        // Exactly two entries, one from the plain left click on the advert and one from the link;
        // the right click and the abandoned press must have added none.
        QCOMPARE(catcher.Opened, (QList<QUrl>{site, site}));
    }
};

// Runs headless unless a platform is named.
int main(int argc, char* argv[]) {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. A platform already named in the environment is left alone, so the tests can
    // also run on a real desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MainFormTest test;
    // qExec returns the number of failed tests, so the process exits with 0 only when none has
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
