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
#include <QtTest>
#include <cerrno>
#include <csignal>

#include "BoardControl.h"
#include "CraftyOpponent.h"
#include "MainForm.h"
#include "Random.h"

namespace {

// Drags the piece on From to To with the left button, as the user does.
void Drag(TBoardControl& Board, TPoint From, TPoint To) {
    const QPoint start = Board.SquareRect(From.X, From.Y).center();
    const QPoint end = Board.SquareRect(To.X, To.Y).center();
    QTest::mousePress(&Board, Qt::LeftButton, {}, start);
    QTest::mouseMove(&Board, (start + end) / 2);
    QTest::mouseMove(&Board, end);
    QTest::mouseRelease(&Board, Qt::LeftButton, {}, end);
}

QString LogText(TMainForm& Window) {
    return Window.findChild<QPlainTextEdit*>(QStringLiteral("mmLog"))->toPlainText();
}

bool StockfishInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("stockfish")).isEmpty() ||
           QFile::exists(QStringLiteral("/usr/games/stockfish"));
}

// Makes Folder the current folder for the guard's lifetime, whatever way the test ends.
class TCurrentFolder {
  public:
    explicit TCurrentFolder(const QString& Folder) : Previous(QDir::currentPath()) {
        Entered = QDir::setCurrent(Folder);
    }
    ~TCurrentFolder() { QDir::setCurrent(Previous); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;
    bool Entered = false;

  private:
    QString Previous;
};

// Writes Text to Path below Folder, creating its folder, executable when asked.
bool PutFile(const QString& Folder, const QString& Path, const QByteArray& Text,
             bool Executable = false) {
    QDir dir(Folder);
    if (!dir.mkpath(QFileInfo(dir.filePath(Path)).path())) return false;
    QFile file(dir.filePath(Path));
    if (!file.open(QIODevice::WriteOnly) || file.write(Text) != Text.size()) return false;
    file.close();
    return !Executable ||
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The process ids listed one a line in File.
QList<pid_t> PidsIn(const QString& File) {
    QFile file(File);
    QList<pid_t> pids;
    if (!file.open(QIODevice::ReadOnly)) return pids;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) pids << pid_t(line.trimmed().toInt());
    return pids;
}

// True while the process exists in any state.
bool ProcessExists(pid_t Pid) {
    return Pid > 0 && (::kill(Pid, 0) == 0 || errno == EPERM);
}

// The hard level's driver of the window's engine, or none.
TCraftyThinker* Driver(TMainForm& Window) {
    auto* crafty = dynamic_cast<TCraftyOpponent*>(Window.Controller.Engine.get());
    return crafty ? &crafty->Thinker() : nullptr;
}

// A script engine: notes its id in engine.pid and each line it reads in input.log; runs
// Quit at "quit" and Move (with $n counting moves and $line the move) at each move.
QByteArray ScriptEngine(const QByteArray& Move, const QByteArray& Quit = "exit 0") {
    return "#!/bin/sh\necho $$ >> engine.pid\ncr=$(printf '\\r')\nn=0\n"
           "while IFS= read -r raw; do\n  line=${raw%\"$cr\"}\n"
           "  printf '%s\\n' \"$line\" >> input.log\n  case \"$line\" in\n"
           "    quit) " +
           Quit +
           " ;;\n"
           "    [a-h][1-8][a-h][1-8]*) n=$((n+1)); " +
           Move +
           " ;;\n"
           "  esac\ndone\n";
}

} // namespace

class GameEndToEndTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir Folder;

  private slots:
    void initTestCase() { QVERIFY(Folder.isValid()); }

    void easyLevelAnswersTheUsersDrag() {
        TCurrentFolder here(Folder.path());
        QVERIFY(here.Entered);
        RandSeed = 0;
        TMainForm window;
        QStringList boxes;
        window.SetMessageBox([&](const QString& Text) { boxes << Text; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Drag(*window.Board, {4, 1}, {4, 3});
        QTRY_COMPARE(LogText(window), QStringLiteral("E2-E4 E7-E5"));
        QTRY_VERIFY(!window.Board->ComputerToMove());
        QCOMPARE(window.Board->Position().GetSquare({4, 3}).Piece, cpPawn);
        QCOMPARE(window.Board->Position().GetSquare({4, 4}).Piece, cpPawn);
        QCOMPARE(window.Board->LastMove().FromX, -1);
        QVERIFY(boxes.isEmpty());
    }

    // Hostile engines: each ends with a message that names the trouble and the easy
    // level, which answers the same move and keeps the game; no wait outlasts its bound,
    // the window's events go on meanwhile, and no engine process is left.
    void brokenEngineHandsTheGameToTheEasyLevel_data() {
        QTest::addColumn<QByteArray>("Script");
        QTest::addColumn<int>("Moves");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<int>("Bound");
        const QString ended = QStringLiteral("завершила работу");
        const QString unreadable = QStringLiteral("Не удалось разобрать ответ");
        // Only the silent engine meets its bound; the others fail well before theirs.
        const int bound = 20000;
        QTest::newRow("ends at once")
            << QByteArray("#!/bin/sh\necho $$ >> engine.pid\nexit 0\n") << 1 << ended << bound;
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
    }
    void brokenEngineHandsTheGameToTheEasyLevel() {
        QFETCH(QByteArray, Script);
        QFETCH(int, Moves);
        QFETCH(QString, Message);
        QFETCH(int, Bound);
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"), Script, true));
        TCurrentFolder here(folder.path());
        QVERIFY(here.Entered);
        RandSeed = 0;
        bool lingeredWithEvents = false;
        {
            TMainForm window;
            QStringList boxes;
            window.SetMessageBox([&](const QString& Text) { boxes << Text; });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The events go on while an engine that ignores "quit" is waited for.
            QTimer watch;
            connect(&watch, &QTimer::timeout, [&] {
                if (!QFile::exists(QStringLiteral("quit.seen"))) return;
                for (const pid_t pid : PidsIn(QStringLiteral("engine.pid")))
                    lingeredWithEvents = lingeredWithEvents || ProcessExists(pid);
            });
            watch.start(20);
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            QAction* easy = window.findChild<QAction*>(QStringLiteral("miLvlEasy"));
            hard->trigger();
            if (TCraftyThinker* driver = Driver(window))
                driver->SetReplyTimeout(std::chrono::milliseconds(Bound));
            const TPoint userMoves[][2] = {{{4, 1}, {4, 3}}, {{3, 1}, {3, 3}}};
            for (int i = 0; i < Moves && hard->isChecked(); ++i) {
                Drag(*window.Board, userMoves[i][0], userMoves[i][1]);
                QTRY_VERIFY_WITH_TIMEOUT(!window.Board->ComputerToMove(), 30000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 30000);
            QVERIFY(easy->isChecked());
            QVERIFY(!hard->isChecked());
            QVERIFY2(boxes[0].contains(Message), qPrintable(boxes[0]));
            QVERIFY(boxes[0].contains(QStringLiteral("Простой (Tervix)")));
            QCOMPARE(window.Controller.Engine, nullptr);
            if (!window.Board->ComputerToMove() && LogText(window).isEmpty())
                Drag(*window.Board, {4, 1}, {4, 3});
            QTRY_VERIFY(LogText(window).startsWith(QStringLiteral("E2-E4 E7-E5")));
            QCOMPARE(LogText(window).count(u'\n'), Moves - 1);
            QCOMPARE(boxes.size(), 1);
            for (const pid_t pid : PidsIn(QStringLiteral("engine.pid")))
                QVERIFY2(!ProcessExists(pid), "an engine process is left");
        }
        if (QFile::exists(QStringLiteral("quit.seen"))) QVERIFY(lingeredWithEvents);
    }

    // The stand-in for today's Crafty at crafty/crafty: a whole game to Black's mate with a
    // resignation line on the way, then a new game from the initial position, which starts
    // the engine afresh since it refuses "new".
    void todaysCraftyPlaysWholeGamesAndNewGames() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("crafty")));
        QVERIFY(QFile::link(QStringLiteral(CHESS_FAKE_CRAFTY),
                            QDir(folder.path()).filePath(QStringLiteral("crafty/crafty"))));
        QVERIFY(
            PutFile(folder.path(), QStringLiteral("fake-crafty.txt"), "resign 1\ne7e5\nd8h4\n"));
        TCurrentFolder here(folder.path());
        QVERIFY(here.Entered);
        {
            TMainForm window;
            QStringList boxes;
            window.SetMessageBox([&](const QString& Text) { boxes << Text; });
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
            hard->trigger();
            QVERIFY(hard->isChecked());
            Drag(*window.Board, {5, 1}, {5, 2});
            QTRY_COMPARE_WITH_TIMEOUT(LogText(window), QStringLiteral("F2-F3 E7-E5"), 10000);
            QTRY_VERIFY(!window.Board->ComputerToMove());
            Drag(*window.Board, {6, 1}, {6, 3});
            QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{QStringLiteral("Чёрные выиграли.")},
                                      10000);
            QCOMPARE(LogText(window), QStringLiteral("F2-F3 E7-E5\nG2-G4 D8-H4"));
            QCOMPARE(window.Board->Position().GetSquare({7, 3}).Piece, cpQueen);
            window.findChild<QAction*>(QStringLiteral("N6"))->trigger();
            QVERIFY(LogText(window).isEmpty());
            QVERIFY(window.Board->Position() == TChessPosition());
            Drag(*window.Board, {4, 1}, {4, 3});
            QTRY_COMPARE_WITH_TIMEOUT(LogText(window), QStringLiteral("E2-E4 E7-E5"), 10000);
            QCOMPARE(boxes.size(), 1);
            QVERIFY(hard->isChecked());
            QCOMPARE(Driver(window)->Starts(), 2);
            QVERIFY(window.close());
        }
        const QList<pid_t> pids = PidsIn(QStringLiteral("crafty.pid"));
        QCOMPARE(pids.size(), 2);
        for (const pid_t pid : pids) QVERIFY2(!ProcessExists(pid), "an engine process is left");
    }

    // Closing the window while a silent engine thinks ends the wait at once, well before
    // its 30 s bound, and the program and the engine end with it.
    void closingDuringTheWaitEndsTheProgram() {
        QTemporaryDir folder;
        QVERIFY(PutFile(folder.path(), QStringLiteral("crafty/crafty"),
                        ScriptEngine(":", "exec sleep 60"), true));
        TCurrentFolder here(folder.path());
        QVERIFY(here.Entered);
        TMainForm window;
        window.SetMessageBox([](const QString&) {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction*>(QStringLiteral("miLvlHard"))->trigger();
        QVERIFY(Driver(window));
        Driver(window)->SetReplyTimeout(std::chrono::seconds(30));
        Drag(*window.Board, {4, 1}, {4, 3});
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            QFile log(QStringLiteral("input.log"));
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains("e2e4")) {
                closer.stop();
                window.close();
            }
        });
        closer.start(20);
        QObject guard;
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.Controller.Engine, nullptr);
        for (const pid_t pid : PidsIn(QStringLiteral("engine.pid")))
            QVERIFY2(!ProcessExists(pid), "an engine process is left");
    }

    void hardLevelAnswersThroughTheBridge() {
        const QString bridge = QStringLiteral(CHESS_BUILD_DIR "/crafty/crafty");
        if (!QFile::exists(bridge)) QSKIP("the engine bridge crafty/crafty is not built");
        if (!StockfishInstalled()) QSKIP("stockfish is not installed");
        QVERIFY(QFile::link(QStringLiteral(CHESS_BUILD_DIR "/crafty"),
                            QDir(Folder.path()).filePath(QStringLiteral("crafty"))));
        TCurrentFolder here(Folder.path());
        QVERIFY(here.Entered);
        TMainForm window;
        QStringList boxes;
        window.SetMessageBox([&](const QString& Text) { boxes << Text; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction* hard = window.findChild<QAction*>(QStringLiteral("miLvlHard"));
        QVERIFY(hard->isEnabled());
        hard->trigger();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        QVERIFY(hard->isChecked());
        Drag(*window.Board, {4, 1}, {4, 3});
        QTRY_VERIFY_WITH_TIMEOUT(!LogText(window).isEmpty(), 30000);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
        const QRegularExpression line(QStringLiteral("^E2-E4 [A-H][5-8]-[A-H][1-8]$"));
        QVERIFY2(line.match(LogText(window)).hasMatch(), qPrintable(LogText(window)));
        QVERIFY(hard->isChecked());
        QTRY_VERIFY(!window.Board->ComputerToMove());
        int black = 0;
        for (const TChessSquare& square : window.Board->Position().Squares)
            black += square.Piece != cpEmpty && square.Color == 0;
        QCOMPARE(black, 16);
        QVERIFY(window.Board->Position() != TChessPosition());
        QVERIFY(window.close());
    }
};

// Runs headless unless a platform is named.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GameEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GameEndToEndTest.moc"
