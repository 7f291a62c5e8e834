// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver against scripted engines run as real children at crafty/crafty in a
// temporary folder.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "CraftyThinker.h"
#include "DriverSupport.h"
#include "OutputTap.h"
#include "PipeSize.h"
#include "RetiredEngine.h"
#include "TestSupport.h"

namespace {

using std::chrono::milliseconds;

// The fake engine: logs every raw input line to input.log, exits on "quit", answers each
// move line through the shell function reply (with $n counting moves) and every other
// line through other. The test adds the two functions.
const std::string FakePrologue = R"sh(#!/bin/sh
echo $$ > engine.pid
cr=$(printf '\r')
n=0
announce() { printf 'Black(%d): %s \033[0m\n' "$n" "$1"; }
replies() { announce "$(sed -n "${n}p" replies.txt)"; }
)sh";

const std::string FakeLoop = R"sh(
while IFS= read -r raw; do
  printf '%s\n' "$raw" >> input.log
  line=${raw%"$cr"}
  case "$line" in
    quit) quit ;;
    [a-h][1-8][a-h][1-8]*) n=$((n+1)); reply ;;
    *) other "$line" ;;
  esac
done
)sh";

class CraftyThinkerTest : public ::testing::Test {
  protected:
    TTempFolder FFolder;
    TFolderGuard FHere{FFolder.Path()};

    // Engines let go by the test are ended before its folder goes.
    ~CraftyThinkerTest() override { TRetiredEngine::EndAll(); }

    // Places the fake engine with the given shell functions (reply, other, quit may be left out).
    void Fake(const std::string& Functions, const std::string& Replies = "") {
        std::string defaults;
        if (Functions.find("reply()") == std::string::npos) defaults += "reply() { replies; }\n";
        if (Functions.find("other()") == std::string::npos) defaults += "other() { :; }\n";
        if (Functions.find("quit()") == std::string::npos) defaults += "quit() { exit 0; }\n";
        WriteFile(FFolder / "crafty/crafty", FakePrologue + defaults + Functions + FakeLoop, true);
        WriteFile(FFolder / "replies.txt", Replies);
    }

    std::vector<std::string> Input() const { return SplitAtLf(ReadFile(FFolder / "input.log")); }
    pid_t EnginePid() const { return ReadPid(FFolder / "engine.pid"); }
};

TEST_F(CraftyThinkerTest, SetsUpPlaysAndQuits) {
    Fake("", "e7e5\n");
    pid_t pid = 0;
    {
        TCraftyThinker engine;
        engine.NewGame();
        engine.SendMove(Coordinates("e2e4"));
        TChessMove reply{9, 9, 9, 9, 1};
        ASSERT_TRUE(engine.ReadReply(TChessPosition(), reply));
        EXPECT_EQ(reply, (TChessMove{4, 1, 4, 3, 1}));
        pid = EnginePid();
        EXPECT_TRUE(ProcessExists(pid));
    }
    // The engine is let go at once and ends on its own.
    EXPECT_TRUE(PumpUntil([&] { return !ProcessExists(pid); }));
    std::vector<std::string> expected;
    for (const std::string& command : TCraftySettings{}.Setup) expected.push_back(command + "\r");
    for (const char* line : {"new\r", "e2e4\r", "quit\r"}) expected.push_back(line);
    EXPECT_EQ(Input(), expected);
}

TEST_F(CraftyThinkerTest, OutputBeforeTheMoveIsDropped) {
    Fake(R"sh(other() { [ "$1" = new ] && printf 'Black(1): a7a6 \033[0m\n'; })sh", "e7e5\n");
    const TOutputTap tap;
    TCraftyThinker engine({}, tap.Factory());
    engine.NewGame();
    ASSERT_TRUE(PumpUntil([&] { return tap.Output().find("a7a6") != std::string::npos; }));
    EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")});
}

struct TReplyCase {
    const char* Name;
    const char* Reply;
    const char* Replies;
    const char* Move;
    const char* Seen;
};

void PrintTo(const TReplyCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CraftyReplyScriptTest : public CraftyThinkerTest,
                               public ::testing::WithParamInterface<TReplyCase> {};

// What the engine writes around its answer, in pieces and at length, does not hide it.
TEST_P(CraftyReplyScriptTest, FindsTheAnswerInWhatTheEngineWrites) {
    Fake(GetParam().Reply, GetParam().Replies);
    const TOutputTap tap;
    TCraftyThinker engine({}, tap.Factory());
    EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped(GetParam().Move)});
    EXPECT_NE(tap.Output().find(GetParam().Seen), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftyReplyScriptTest,
    ::testing::Values(
        TReplyCase{"StillInTheChannel",
                   R"sh(reply() { printf 'thinking...\n'; sleep 0.3; replies; })sh", "g8f6\n",
                   "g8f6", "thinking"},
        TReplyCase{"FirstOfTwo",
                   R"sh(reply() { printf 'Black(1): d7d5 \033[0m\nBlack(1): e7e5 \033[0m\n'; })sh",
                   "", "d7d5", "e7e5"},
        TReplyCase{"AfterMuchOutput",
                   R"sh(reply() { head -c 500000 /dev/zero | tr '\0' '.'; replies; })sh",
                   "Ng8-f6\n", "g8f6", "....."},
        TReplyCase{"AfterAStaleOne",
                   R"sh(reply() { printf 'Black(7): a7a6\n'; sleep 0.1; replies; })sh", "d7d5\n",
                   "d7d5", "Black(7): a7a6"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TBadEngineCase {
    const char* Name;
    // The whole engine, or "" for none at all.
    const char* Script;
    // The commands: n for "new", a move (e2e4) for SendMove and ReadReply.
    std::vector<std::string> Commands;
    const char* Message;
};

void PrintTo(const TBadEngineCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CraftyBadEngineTest : public CraftyThinkerTest,
                             public ::testing::WithParamInterface<TBadEngineCase> {};

// An engine that cannot start (a script's interpreter missing, or ending in a CR), ends,
// ends after its words on standard error, or closes its input and runs on fails each
// command from then on with the same clear error at once, and the user's files stay as
// they were; no engine is left running.
TEST_P(CraftyBadEngineTest, FailsWithAClearErrorAndLeavesTheFolderAlone) {
    const TBadEngineCase& testCase = GetParam();
    WriteFile(FFolder / "log.001", "mine");
    if (*testCase.Script != '\0') WriteFile(FFolder / "crafty/crafty", testCase.Script, true);
    std::vector<std::string> errors;
    try {
        TCraftyThinker engine;
        engine.SetReplyTimeout(milliseconds(5000));
        for (const std::string& command : testCase.Commands) {
            try {
                if (command == "n")
                    engine.NewGame();
                else
                    Play(engine, {command});
                ADD_FAILURE() << command << " did not fail";
            } catch (const EEngineError& error) {
                errors.push_back(error.what());
            }
        }
    } catch (const EEngineError& error) {
        errors.push_back(error.what());
    }
    ASSERT_FALSE(errors.empty());
    for (const std::string& error : errors)
        EXPECT_NE(error.find(testCase.Message), std::string::npos) << error;
    EXPECT_EQ(ReadFile(FFolder / "log.001"), "mine");
    if (const pid_t engine = EnginePid(); engine > 0) {
        EXPECT_TRUE(PumpUntil([&] { return !ProcessRunning(engine); }));
    }
}

const char* const Ended = "Шахматная программа завершила работу и больше не принимает ходы.";

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftyBadEngineTest,
    ::testing::Values(
        TBadEngineCase{"Missing", "", {}, "Не удалось запустить шахматную программу crafty/crafty"},
        TBadEngineCase{"NotAProgram",
                       "not a script\n",
                       {},
                       "Не удалось запустить шахматную программу crafty/crafty"},
        TBadEngineCase{"MissingInterpreter",
                       "#!/nonexistent/sh\necho $$ > engine.pid\n",
                       {},
                       "Не удалось запустить шахматную программу crafty/crafty: нет интерпретатора "
                       "/nonexistent/sh, названного в её первой строке."},
        TBadEngineCase{"WindowsLineEnds",
                       "#!/bin/sh\r\necho $$ > engine.pid\r\n",
                       {},
                       "Не удалось запустить шахматную программу crafty/crafty: её первая строка "
                       "кончается лишним символом CR (концы строк Windows), поэтому интерпретатор "
                       "/bin/sh не найден."},
        TBadEngineCase{"ClosesItsInput",
                       "#!/bin/sh\necho $$ > engine.pid\nwhile read -r l; do case $l in "
                       "e2e4*) exec 0<&-; exec sleep 60;; esac; done\n",
                       {"e2e4", "d2d4", "n"},
                       "Шахматная программа закрыла свой ввод и больше не принимает ходы."},
        TBadEngineCase{"EndsAtOnce",
                       "#!/bin/sh\necho $$ > engine.pid\nexit 1\n",
                       {"e2e4", "n", "d2d4"},
                       Ended},
        TBadEngineCase{"LastWords",
                       "#!/bin/sh\necho $$ > engine.pid\necho starting >&2\n"
                       "echo 'no engine found' >&2\nexit 1\n",
                       {"e2e4", "n"},
                       "Сообщение программы: «no engine found»."},
        TBadEngineCase{"EndsAfterTheMove",
                       "#!/bin/sh\necho $$ > engine.pid\nwhile read -r l; do case $l in "
                       "e2e4*) exit 0;; esac; done\n",
                       {"e2e4", "d2d4", "n"},
                       Ended}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An engine that stops reading its input fills the pipe (one page here): the commands still
// return at once, and once it has taken nothing for the reply bound it is ended and its
// failure told, once, with the window's events going on (its killing is no end of its own
// to tell). A blocking write would hang the test, which the alarm then ends.
TEST_F(CraftyThinkerTest, AnEngineThatStopsReadingFailsWithoutFreezingTheCaller) {
    Fake(R"sh(other() { [ "$1" = "output long" ] && exec sleep 60; })sh");
    TCraftyThinker engine;
    engine.SetReplyTimeout(milliseconds(300));
    std::string failure;
    int told = 0;
    engine.OnFailed = [&](const std::string& Message) {
        failure = Message;
        ++told;
    };
    ASSERT_TRUE(WaitUntil([&] { return SplitAtLf(ReadFile(FFolder / "input.log")).size() >= 8; }));
    ASSERT_TRUE(ShrinkChildPipe(EnginePid(), 0, 4096));
    ::alarm(60);
    for (int i = 0; i < 2000; ++i) engine.NewGame();
    ::alarm(0);
    ASSERT_TRUE(PumpUntil([&] { return !failure.empty(); }));
    EXPECT_EQ(failure,
              "Шахматная программа не принимает команды: за 0.3 с она не прочла ни одной.");
    EXPECT_FALSE(ProcessExists(EnginePid()));
    ExpectEngineError([&] { engine.NewGame(); }, "не принимает команды");
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

// The engine that ignores "quit" is let go at once and killed after the grace period; with
// the real grace it is still running right after the driver's end.
TEST_F(CraftyThinkerTest, AnEngineThatIgnoresQuitIsKilledAfterTheGracePeriod) {
    for (const milliseconds grace : {milliseconds(2000), milliseconds(50)}) {
        Fake("quit() { exec sleep 60; }");
        pid_t pid = 0;
        {
            TCraftyThinker engine;
            EXPECT_EQ(engine.QuitWait(), milliseconds(2000));
            engine.SetQuitWait(grace);
            ASSERT_TRUE(WaitUntil([&] { return EnginePid() > 0; }));
            pid = EnginePid();
        }
        EXPECT_TRUE(ProcessRunning(pid)) << "killed before its grace";
        EXPECT_TRUE(PumpUntil([&] { return !ProcessExists(pid); })) << grace.count();
        EXPECT_EQ(Input().back(), "quit\r");
        std::filesystem::remove(FFolder / "engine.pid");
        std::filesystem::remove(FFolder / "input.log");
    }
}

TEST_F(CraftyThinkerTest, AUserPromotionGoesOutWithItsPiece) {
    Fake("", "b7b5\na7a6\nc8b7\nb8c6\ng8f6\ne7e6\n");
    TCraftyThinker engine;
    engine.NewGame();
    Play(engine, {"a2a4", "a4b5", "b5a6", "a6b7", "b7a8", "a8b8"});
    const std::vector<std::string> sent = Input();
    const std::vector<std::string> moves(sent.end() - 6, sent.end());
    EXPECT_EQ(moves, (std::vector<std::string>{"a2a4\r", "a4b5\r", "b5a6\r", "a6b7\r", "b7a8q\r",
                                               "a8b8\r"}));
}

// A game set up from a FEN goes on from it, and the answers carry its move numbers.
TEST_F(CraftyThinkerTest, SetBoardStartsTheGameFromThatPosition) {
    Fake(R"sh(reply() { printf 'Black(1): a7a6\nBlack(41): b2b1q\n'; })sh");
    const std::string fen = "6Nk/2P2K2/6P1/8/8/8/1p6/8 w - - 0 41";
    TCraftyThinker engine(FromPosition(fen));
    EXPECT_EQ(Play(engine, {"c7c8"}), (std::vector<TChessMove>{{1, 6, 1, 7, 0}}));
    const std::vector<std::string> sent = Input();
    const std::vector<std::string> last(sent.end() - 2, sent.end());
    EXPECT_EQ(last, (std::vector<std::string>{"setboard " + fen + "\r", "c7c8q\r"}));
}

TEST(BoardFromFenTest, PlacesPiecesInTheBoardOrientation) {
    const TChessPosition board =
        BoardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const TChessPosition initial;
    for (int i = 0; i < 64; ++i) {
        if (initial.Squares[i].Piece != cpEmpty)
            EXPECT_EQ(board.Squares[i], initial.Squares[i]) << i;
        else
            EXPECT_EQ(board.Squares[i].Piece, cpEmpty) << i;
    }
}

class CraftyPromotionTest : public CraftyThinkerTest,
                             public ::testing::WithParamInterface<const char*> {};

// The engine's pawn takes on a1 and promotes, in each form the engines write: the game has a
// queen there whatever the piece, and goes on from there. After a queen the next move goes
// out as it is; after another piece the engine is first put on the game's position.
TEST_P(CraftyPromotionTest, AnEnginePromotionIsThePawnsMove) {
    Fake("", std::string("a7a5\na5a4\na4a3\na3b2\n") + GetParam() + "\ne7e5\n");
    TCraftyThinker engine;
    engine.NewGame();
    EXPECT_EQ(Play(engine, {"h2h3", "h3h4", "h4h5", "h5h6", "h6g7"}).back(),
              (TChessMove{1, 6, 0, 7, 0}));
    // The driver knows the queen on a1: the game goes on from there.
    EXPECT_EQ(Play(engine, {"g7h8"}), std::vector<TChessMove>{Flipped("e7e5")});
    const std::vector<std::string> sent = Input();
    ASSERT_GE(sent.size(), 2u);
    const std::string promoted = GetParam();
    const bool queen = promoted.find_first_of("qQ") != std::string::npos;
    const std::string before = queen ? "h6g7\r"
                                     : "setboard rnbqkbnr/1pppppPp/8/8/8/8/P1PPPPP1/qNBQKBNR w "
                                       "Kkq - 0 6\r";
    EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
              (std::vector<std::string>{before, "g7h8q\r"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, CraftyPromotionTest,
                         ::testing::Values("b2a1q", "b2a1=Q", "b2a1=Q+", "b2xa1=Q#", "b2a1n",
                                           "b2a1=N", "b2xa1=R+", "b2a1b", "b2xa1=N#"));

// The game stopped during a think for longer than the reply bound and its extra time: the
// answer that reached the pipe meanwhile, behind pages of the engine's thinking, is read
// before the wait counts as timed out.
TEST_F(CraftyThinkerTest, AnAnswerThatCameWhileTheGameWasStoppedIsRead) {
    Fake(R"sh(reply() { sleep 0.3; head -c 20000 /dev/zero | tr '\0' '.'; echo; replies; })sh",
         "e7e5\n");
    TCraftyThinker engine;
    engine.SetReplyTimeout(milliseconds(1000));
    engine.NewGame();
    engine.SendMove(Coordinates("e2e4"));
    TChessMove reply;
    bool answered = false;
    {
        const TProcessStop stop(milliseconds(3500), milliseconds(100));
        ASSERT_NO_THROW(answered = engine.ReadReply(TChessPosition(), reply));
        EXPECT_TRUE(stop.Happened());
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(reply, Flipped("e7e5"));
}

// The game ends mid-game without any destructor: by exit(), as Qt ends it on a lost display
// connection, or by a fatal message of Qt's and its abort. The engine, which holds the
// user's log open, is ended, and the user's files it took are put back.
TEST_F(CraftyThinkerTest, AnEndWithoutDestructorsStillPutsBackTheUsersFiles) {
    for (const bool fatal : {false, true}) {
        WriteFile(FFolder / "log.001", "my log");
        WriteFile(FFolder / "game.001", "my game");
        Fake(
            R"sh(other() { [ "$1" = new ] && { : > game.001; exec 3>log.001; echo engine >&3; }; })sh",
            "e7e5\n");
        const int status =
            std::system(fatal ? CHESS_FILES_PROBE " fatal 2>/dev/null" : CHESS_FILES_PROBE " exit");
        if (fatal) {
            // Aborted, as the shell tells it (128 + the signal) or as it came.
            EXPECT_TRUE((WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGABRT) ||
                        (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT))
                << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 3) << "the probe did not get to its exit()";
        }
        EXPECT_EQ(ReadFile(FFolder / "log.001"), "my log") << fatal;
        EXPECT_EQ(ReadFile(FFolder / "game.001"), "my game") << fatal;
        const pid_t engine = EnginePid();
        EXPECT_TRUE(WaitUntil([&] { return !ProcessExists(engine); })) << fatal;
        std::filesystem::remove(FFolder / "engine.pid");
    }
}

// The reply bound is the set-up's move time and 12 s, 30 s at most, or what is set.
TEST_F(CraftyThinkerTest, TheReplyWaitFollowsTheMoveTime) {
    Fake("");
    const std::pair<const char*, milliseconds> cases[] = {{"3", milliseconds(15000)},
                                                          {"1", milliseconds(13000)},
                                                          {"0.05", milliseconds(12050)},
                                                          {"20", milliseconds(30000)}};
    for (const auto& [Seconds, Timeout] : cases) {
        TCraftyThinker engine(WithMoveTime(Seconds));
        EXPECT_EQ(engine.ReplyTimeout(), Timeout) << Seconds;
        engine.SetReplyTimeout(std::chrono::hours(1));
        EXPECT_EQ(engine.ReplyTimeout(), milliseconds(30000));
        engine.SetReplyTimeout(milliseconds(50));
        EXPECT_EQ(engine.ReplyTimeout(), milliseconds(50));
    }
}

} // namespace
