// SPDX-License-Identifier: GPL-3.0-or-later
// Whole moves through the real window: the user's drag on the board, the computer's
// reply on the board and in the log, on the easy level and through the engine bridge.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "BoardControl.h"
#include "BoardDrag.h"
#include "CraftyThinker.h"
#include "FolderGuard.h"
#include "MainForm.h"
#include "MainFormParts.h"
#include "ProcessScan.h"
#include "Random.h"
#include "RetiredEngine.h"
#include "ScriptEngine.h"

namespace {

// Drags the piece on From to To with the left button, as the user does.
void Drag(TBoardControl& Board, TPoint From, TPoint To) {
    DragMove(Board, TChessMove{From.X, From.Y, To.X, To.Y, 0});
}

QString LogText(TMainForm& Window) {
    return Window.findChild<QPlainTextEdit*>(QStringLiteral("mmLog"))->toPlainText();
}

bool StockfishInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("stockfish")).isEmpty() ||
           QFile::exists(QStringLiteral("/usr/games/stockfish"));
}

// The Crafty driver that keeps Live, the count of the drivers that exist, up to date.
class TCountedThinker : public TCraftyThinker {
  public:
    TCountedThinker(const TCraftySettings& Settings, int& ALive)
        : TCraftyThinker(Settings), FLive(ALive) {
        ++FLive;
    }
    ~TCountedThinker() override { --FLive; }
    TCountedThinker(const TCountedThinker&) = delete;
    TCountedThinker& operator=(const TCountedThinker&) = delete;

  private:
    int& FLive;
};

// The hard level with the engine at crafty/crafty, waiting at most Bound for each answer
// and letting an engine go for QuitWait; Live counts the drivers that exist.
THardOpponentFactory EngineAt(int& Live, int Bound, int QuitWait = 2000) {
    return [&Live, Bound, QuitWait] {
        TCraftySettings settings;
        settings.ReplyTimeout = std::chrono::milliseconds(Bound);
        settings.QuitWait = std::chrono::milliseconds(QuitWait);
        return std::make_unique<TCountedThinker>(settings, Live);
    };
}

// A message box that adds each text to Boxes and returns at once.
TMainFormServices::TMessageBox BoxesInto(QStringList& Boxes) {
    return [&Boxes](const QString& Text) { Boxes << Text; };
}

// How many of the processes Marker finds are engines, not the sandboxes they run in.
std::size_t EngineCount(const TProcessMarker& Marker) {
    std::size_t count = 0;
    for (const pid_t pid : Marker.Marked()) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() != "bwrap") ++count;
    }
    return count;
}

// The process ids listed one a line in File.
QList<pid_t> PidsOf(const QString& File) {
    QFile file(File);
    QList<pid_t> pids;
    if (!file.open(QIODevice::ReadOnly)) return pids;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) pids << pid_t(line.trimmed().toInt());
    return pids;
}

} // namespace

class GameEndToEndTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir FFolder;

    // True once no process started by the test is left, within a few seconds of handled
    // events (engines let go are ended from the event loop).
    static bool NoneLeft(const TProcessMarker& Marker) {
        QDeadlineTimer deadline(5000);
        while (!Marker.Marked().empty()) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(20);
        }
        return true;
    }

  private slots:
    void initTestCase() { QVERIFY(FFolder.isValid()); }

    void EasyLevelAnswersTheUsersDrag() {
        TFolderGuard here(FFolder.path().toStdString());
        RandSeed = 0;
        QStringList boxes;
        TMainForm window({.MessageBox = BoxesInto(boxes)});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Drag(*BoardOf(window), {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
        QCOMPARE(BoardOf(window)->Position().GetSquare({4, 3}).Piece, cpPawn);
        QCOMPARE(BoardOf(window)->Position().GetSquare({4, 4}).Piece, cpPawn);
        QCOMPARE(BoardOf(window)->LastMove().FromX, -1);
        QVERIFY(boxes.isEmpty());
    }

    // Hostile engines: each ends with a message that names the trouble and the easy
    // level, which answers the same move and keeps the game; no wait outlasts its bound,
    // the window's events go on meanwhile, and nothing the engine started is left. An
    // engine that cannot start is told as soon as the level is chosen (Moves 0).
    void BrokenEngineHandsTheGameToTheEasyLevel_data() {
        QTest::addColumn<QByteArray>("Script");
        QTest::addColumn<int>("Moves");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<int>("Bound");
        const QString ended = QStringLiteral("завершила работу и больше не принимает ходы.");
        const QString unreadable = QStringLiteral("Не удалось разобрать ответ");
        // Only the silent engine meets its bound; the others fail well before theirs.
        const int bound = 20000;
        QTest::newRow("cannot start")
            << QByteArray("#!/bin/sh\necho $$ >> engine.pid\necho 'crafty: note: x' >&2\n"
                          "echo 'crafty: cannot start the chess engine x' >&2\nexit 2\n")
            << 0
            << QStringLiteral("Шахматная программа завершила работу и больше не принимает ходы. "
                              "Сообщение программы: «crafty: cannot start the chess engine x».")
            << bound;
        QTest::newRow("ends at once")
            << QByteArray("#!/bin/sh\necho $$ >> engine.pid\nexit 0\n") << 0 << ended << bound;
        QTest::newRow("ends mid-game")
            << ScriptEngine("[ $n = 1 ] && printf 'Black(1): e7e5\\n' || exit 0") << 2 << ended
            << bound;
        QTest::newRow("silent") << ScriptEngine(":") << 1
                                << QStringLiteral("не ответила на ход за 1 с") << 1000;
        QTest::newRow("garbage") << ScriptEngine("printf 'Black(1): zz99\\n'") << 1 << unreadable
                                 << bound;
        QTest::newRow("truncated")
            << ScriptEngine("printf 'e5 \\033[0m\\n'") << 1 << unreadable << bound;
        QTest::newRow("10 MB burst") << ScriptEngine("head -c 10000000 /dev/zero | tr '\\0' x") << 1
                                     << QStringLiteral("слишком много текста") << bound;
        QTest::newRow("illegal answer") << ScriptEngine("printf 'Black(1): e7e4\\n\\033[0m\\n'")
                                        << 1 << QStringLiteral("не допускают правила") << bound;
        QTest::newRow("refusal") << ScriptEngine("printf 'Illegal move: %s\\n' \"$line\"") << 1
                                 << QStringLiteral("не приняла ход e2e4") << bound;
        QTest::newRow("ignores quit") << ScriptEngine("printf 'Black(1): zz99\\n'", ": > quit.seen")
                                      << 1 << unreadable << bound;
        QTest::newRow("helper left behind")
            << ScriptEngine("printf 'Black(1): zz99\\n'", "exit 0", "sleep 600 &") << 1
            << unreadable << bound;
    }
    void BrokenEngineHandsTheGameToTheEasyLevel() {
        QFETCH(QByteArray, Script);
        QFETCH(int, Moves);
        QFETCH(QString, Message);
        QFETCH(int, Bound);
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"), Script, true));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        RandSeed = 0;
        bool lingeredWithEvents = false;
        {
            QStringList boxes;
            int engines = 0;
            TMainForm window(
                {.EngineFactory = EngineAt(engines, Bound, 300), .MessageBox = BoxesInto(boxes)});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The events go on while an engine that ignores "quit" is let go.
            QTimer watch;
            connect(&watch, &QTimer::timeout, [&] {
                lingeredWithEvents =
                    lingeredWithEvents ||
                    (QFile::exists(QStringLiteral("quit.seen")) && !marker.Marked().empty());
            });
            watch.start(20);
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QAction* easy = window.findChild<QAction*>(QStringLiteral("miLvlEasy"));
            hard->trigger();
            const TPoint userMoves[][2] = {{{4, 1}, {4, 3}}, {{3, 1}, {3, 3}}};
            for (int i = 0; i < Moves && hard->isChecked(); ++i) {
                Drag(*BoardOf(window), userMoves[i][0], userMoves[i][1]);
                QTRY_VERIFY_WITH_TIMEOUT(!BoardOf(window)->ComputerToMove(), 30000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 30000);
            QVERIFY(easy->isChecked());
            QVERIFY(!hard->isChecked());
            QVERIFY2(boxes[0].contains(Message), qPrintable(boxes[0]));
            QVERIFY(boxes[0].endsWith(
                QStringLiteral("\nИгра продолжается на уровне «Простой (Tervix)».")));
            QCOMPARE(engines, 0);
            if (!BoardOf(window)->ComputerToMove() && LogText(window).isEmpty())
                Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_VERIFY(LogText(window).startsWith(QStringLiteral("E2-E4 E7-E5")));
            QCOMPARE(LogText(window).count(u'\n'), std::max(Moves, 1) - 1);
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(NoneLeft(marker), "a process of the engine is left");
        }
        if (QFile::exists(QStringLiteral("quit.seen"))) QVERIFY(lingeredWithEvents);
    }

    // Answers in the forms engines really use: a complete line wins over the nine-character
    // window, attribute codes around the move, a line ended by a bare CR, and a stale
    // answer sent unasked after the right one, which is passed over.
    void AnswerFormsAreRead_data() {
        QTest::addColumn<QByteArray>("Move");
        QTest::addColumn<QString>("Log");
        const QString opening = QStringLiteral("E2-E4 E7-E5\nD2-D4 D7-D6");
        QTest::newRow("code after the move")
            << QByteArray(
                   "set -- e7e5 d7d6; shift $((n-1)); printf 'Black(%d): %s\\033[0m\\n' $n $1")
            << opening;
        QTest::newRow("bold move") << QByteArray("set -- e7e5 d7d6; shift $((n-1)); "
                                                 "printf 'Black(%d): \\033[1m%s\\033[0m\\n' $n $1")
                                   << opening;
        QTest::newRow("bare CR")
            << QByteArray("set -- e7e5 d7d6; shift $((n-1)); printf 'Black(%d): %s\\r' $n $1")
            << opening;
        QTest::newRow("stale answer")
            << QByteArray("if [ $n = 1 ]; then printf 'Black(1): e7e5\\n'; sleep 0.3; "
                          "printf 'Black(1): g8f6\\n'; else sleep 0.5; "
                          "printf 'Black(2): d7d6\\n'; fi")
            << opening;
    }
    void AnswerFormsAreRead() {
        QFETCH(QByteArray, Move);
        QFETCH(QString, Log);
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"), ScriptEngine(Move), true));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        {
            QStringList boxes;
            int engines = 0;
            TMainForm window(
                {.EngineFactory = EngineAt(engines, 5000), .MessageBox = BoxesInto(boxes)});
            window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
            Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_VERIFY_WITH_TIMEOUT(!BoardOf(window)->ComputerToMove(), 10000);
            // The stale answer comes while the user thinks.
            QTest::qWait(400);
            Drag(*BoardOf(window), {3, 1}, {3, 3});
            QTRY_VERIFY_WITH_TIMEOUT(!BoardOf(window)->ComputerToMove(), 10000);
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
            QCOMPARE(LogText(window), Log);
            QVERIFY(window.findChild<QAction*>(QStringLiteral("miLvlHard"))->isChecked());
        }
        QVERIFY(NoneLeft(marker));
    }

    // The engine's notes come once, in one box, as soon as the level is chosen; the game goes
    // on at the hard level, and each note is also on the game's standard error.
    void TheEnginesNotesAreShownAndTheLevelStays() {
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"),
                        ScriptEngine(Answering("e7e5"), "exit 0",
                                     "printf 'crafty: note: the engine has no option Skill "
                                     "Level, left out\\ncrafty: note: Hash = 9999 is above 1024, "
                                     "left out\\n' >&2"),
                        true));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        std::ostringstream said;
        std::streambuf* const previous = std::cerr.rdbuf(said.rdbuf());
        {
            QStringList boxes;
            int engines = 0;
            TMainForm window(
                {.EngineFactory = EngineAt(engines, 5000), .MessageBox = BoxesInto(boxes)});
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            hard->trigger();
            QTRY_COMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0], QStringLiteral("Замечания шахматной программы:\n"
                                              "the engine has no option Skill Level, left out\n"
                                              "Hash = 9999 is above 1024, left out\n"
                                              "Игра продолжается на уровне «Сложный (Crafty)»."));
            QVERIFY(hard->isChecked());
            Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
            QCOMPARE(boxes.size(), 1);
        }
        std::cerr.rdbuf(previous);
        QVERIFY2(said.str().find("crafty: note: the engine has no option Skill Level, left out\n"
                                 "crafty: note: Hash = 9999 is above 1024, left out\n") !=
                     std::string::npos,
                 said.str().c_str());
        QVERIFY(NoneLeft(marker));
    }

    // The stand-in for today's Crafty at crafty/crafty: a whole game to Black's mate with a
    // resignation line on the way, then a new game from the initial position, which starts
    // the engine afresh since it refuses "new".
    void TodaysCraftyPlaysWholeGamesAndNewGames() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("crafty")));
        QVERIFY(QFile::link(QStringLiteral(CHESS_FAKE_CRAFTY),
                            QDir(folder.path()).filePath(QStringLiteral("crafty/crafty"))));
        QVERIFY(
            PutFile(folder.path(), QStringLiteral("fake-crafty.txt"), "resign 1\ne7e5\nd8h4\n"));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        {
            QStringList boxes;
            TMainForm window({.MessageBox = BoxesInto(boxes)});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            hard->trigger();
            QVERIFY(hard->isChecked());
            Drag(*BoardOf(window), {5, 1}, {5, 2});
            QTRY_COMPARE_WITH_TIMEOUT(LogText(window), QStringLiteral("F2-F3 E7-E5"), 10000);
            QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
            Drag(*BoardOf(window), {6, 1}, {6, 3});
            QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{QStringLiteral("Чёрные выиграли.")},
                                      10000);
            QCOMPARE(LogText(window), QStringLiteral("F2-F3 E7-E5\nG2-G4 D8-H4"));
            QCOMPARE(BoardOf(window)->Position().GetSquare({7, 3}).Piece, cpQueen);
            window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
            QVERIFY(LogText(window).isEmpty());
            QVERIFY(BoardOf(window)->Position() == TChessPosition());
            Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_COMPARE_WITH_TIMEOUT(LogText(window), QStringLiteral("E2-E4 E7-E5"), 10000);
            QCOMPARE(boxes.size(), 1);
            QVERIFY(hard->isChecked());
            QVERIFY(window.close());
        }
        QCOMPARE(PidsOf(QStringLiteral("crafty.pid")).size(), 2);
        QVERIFY2(NoneLeft(marker), "an engine process is left");
    }

    // Closing the window, or the application's quit (which closes the window first), while a
    // silent engine thinks ends the wait at once, well before its 30 s bound: the engine
    // ends, nothing answers in its place, and the program ends.
    void EndingDuringTheWaitEndsTheProgram_data() {
        QTest::addColumn<bool>("Close");
        QTest::newRow("close") << true;
        QTest::newRow("quit") << false;
    }
    void EndingDuringTheWaitEndsTheProgram() {
        QFETCH(bool, Close);
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"),
                        ScriptEngine(":", "exec sleep 60"), true));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        int engines = 0;
        TMainForm window(
            {.EngineFactory = EngineAt(engines, 30000, 200), .MessageBox = [](const QString&) {}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
        Drag(*BoardOf(window), {4, 1}, {4, 3});
        QTimer ender;
        connect(&ender, &QTimer::timeout, [&] {
            QFile log(QStringLiteral("input.log"));
            if (!log.open(QIODevice::ReadOnly) || !log.readAll().contains("e2e4")) return;
            ender.stop();
            if (Close)
                window.close();
            else
                QCoreApplication::quit();
        });
        ender.start(20);
        QObject guard;
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // The application's quit asks its windows to close first.
        QVERIFY(!window.isVisible());
        QCOMPARE(engines, 0);
        QVERIFY(LogText(window).isEmpty());
        QVERIFY(BoardOf(window)->Position() != TChessPosition());
        QVERIFY2(NoneLeft(marker), "an engine process is left");
    }

    // Commands given while an engine let go is still ending (it refuses "new" and ignores
    // "quit"), and after an engine's end, act at once: no command waits for an engine, none
    // starts a second one, and "Выйти" closes the window at once.
    void CommandsDuringAnEngineStopAndAfterItsEnd() {
        QTemporaryDir folder;
        const QByteArray refuses =
            "printf 'NOTICE:  new command not implemented, please exit and\\n'";
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"),
                        ScriptEngine(Answering("e7e5 d7d5"), "exec sleep 60", ":", refuses), true));
        TFolderGuard here(folder.path().toStdString());
        const TProcessMarker marker;
        QStringList boxes;
        int engines = 0;
        TMainForm window(
            {.EngineFactory = EngineAt(engines, 5000, 1500), .MessageBox = BoxesInto(boxes)});
        QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
        QAction* easy = window.findChild<QAction*>(QStringLiteral("miLvlEasy"));
        hard->trigger();
        Drag(*BoardOf(window), {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        // The first "new" meets the notice; the second starts the engine afresh and lets the
        // old one go, which ignores "quit" for its grace period.
        window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
        QTest::qWait(300);
        window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
        QTRY_COMPARE(EngineCount(marker), std::size_t(2));
        easy->trigger();
        hard->trigger();
        window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
        QCOMPARE(EngineCount(marker), std::size_t(2));
        QVERIFY(hard->isChecked());
        QVERIFY(boxes.isEmpty());
        Drag(*BoardOf(window), {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        // The current engine ends, and the user's next move meets the broken pipe before its
        // end is handled: the end is told once, the easy level answers the move, and the hard
        // level can be chosen again at once.
        const pid_t current = HostPid(PidsOf(QStringLiteral("engine.pid")).last());
        QVERIFY(current > 0);
        ::kill(current, SIGKILL);
        while (!ProcessEnded(current)) QThread::msleep(5);
        Drag(*BoardOf(window), {3, 1}, {3, 3});
        QTRY_COMPARE(boxes.size(), 1);
        QTRY_COMPARE(LogText(window).count(u'\n'), 1);
        QVERIFY(boxes[0].contains(QStringLiteral("завершила работу")));
        QVERIFY(easy->isChecked());
        hard->trigger();
        QVERIFY(hard->isChecked());
        Drag(*BoardOf(window), {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        window.findChild<QAction*>(QStringLiteral("N2"))->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(engines, 0);
        QVERIFY2(NoneLeft(marker), "an engine process is left");
    }

    // A game started in a folder whose path is longer than 4096 bytes plays the hard level.
    void AFolderPathOver4096BytesPlays() {
        QTemporaryDir folder;
        TFolderGuard here(folder.path().toStdString());
        const std::string step(200, 'd');
        std::size_t length = folder.path().size();
        int depth = 0;
        for (; length <= 4096; ++depth) {
            std::filesystem::create_directory(step);
            std::filesystem::current_path(step);
            length += step.size() + 1;
        }
        std::filesystem::create_directory("crafty");
        std::filesystem::create_symlink(CHESS_FAKE_CRAFTY, "crafty/crafty");
        const TProcessMarker marker;
        {
            QStringList boxes;
            TMainForm window({.MessageBox = BoxesInto(boxes)});
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QVERIFY(hard->isEnabled());
            hard->trigger();
            Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_VERIFY_WITH_TIMEOUT(!BoardOf(window)->ComputerToMove(), 10000);
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
            QVERIFY(hard->isChecked());
            QVERIFY(LogText(window).startsWith(QStringLiteral("E2-E4 ")));
        }
        QVERIFY(NoneLeft(marker));
        // Too deep for a removal by full paths: taken apart from the bottom.
        for (const char* name : {"crafty/crafty", "crafty", "crafty.pid"})
            std::filesystem::remove(name);
        for (; depth > 0; --depth) {
            std::filesystem::current_path("..");
            std::filesystem::remove(step);
        }
    }

    void HardLevelAnswersThroughTheBridge() {
        const QString bridge = QStringLiteral(CHESS_BUILD_DIR "/crafty/crafty");
        if (!QFile::exists(bridge)) QSKIP("the engine bridge crafty/crafty is not built");
        if (!StockfishInstalled()) QSKIP("stockfish is not installed");
        QVERIFY(QFile::link(QStringLiteral(CHESS_BUILD_DIR "/crafty"),
                            QDir(FFolder.path()).filePath(QStringLiteral("crafty"))));
        TFolderGuard here(FFolder.path().toStdString());
        const TProcessMarker marker;
        {
            QStringList boxes;
            TMainForm window({.MessageBox = BoxesInto(boxes)});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QVERIFY(hard->isEnabled());
            hard->trigger();
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
            QVERIFY(hard->isChecked());
            Drag(*BoardOf(window), {4, 1}, {4, 3});
            QTRY_VERIFY_WITH_TIMEOUT(!LogText(window).isEmpty(), 30000);
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
            const QRegularExpression line(QStringLiteral("^E2-E4 [A-H][5-8]-[A-H][1-8]$"));
            QVERIFY2(line.match(LogText(window)).hasMatch(), qPrintable(LogText(window)));
            QVERIFY(hard->isChecked());
            QTRY_VERIFY(!BoardOf(window)->ComputerToMove());
            int black = 0;
            for (const TChessSquare& square : BoardOf(window)->Position().Squares)
                black += square.Piece != cpEmpty && square.Color == 0;
            QCOMPARE(black, 16);
            QVERIFY(BoardOf(window)->Position() != TChessPosition());
            QVERIFY(window.close());
        }
        QVERIFY2(NoneLeft(marker), "a process of the bridge or its engine is left");
    }

    void cleanupTestCase() { TRetiredEngine::EndAll(); }
};

// Runs headless unless a platform is named.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GameEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GameEndToEndTest.moc"
