// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver's conversation, its error paths and its ends against engines in
// memory, and a few games against the stand-in for today's Crafty run as a real child.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include <QCoreApplication>
#include <QTimer>

#include "CraftyThinker.h"
#include "CraftyToday.h"
#include "DriverSupport.h"
#include "MemoryEngine.h"
#include "ProcessScan.h"
#include "RetiredEngine.h"
#include "TestSupport.h"

namespace {

using std::chrono::milliseconds;

const std::vector<std::string> SetupLines = TCraftySettings{}.Setup;
const char* const Ended = "Шахматная программа завершила работу и больше не принимает ходы.";

// The in-memory engine speaks as today's Crafty, with these replies; it ends at "quit"
// as long as the engine's EndsOnQuit holds.
void SpeakAsCraftyToday(TMemoryEngine& Engine, std::vector<std::string> Replies = {},
                        int ResignAt = 0) {
    Engine.NewProcess = [Replies, ResignAt, &Engine] {
        auto crafty = std::make_shared<TCraftyToday>(Replies, ResignAt);
        TFakeProcess process;
        process.Begin = [crafty] { return Says(crafty->Begin()); };
        process.Answer = [crafty, &Engine](const std::string& Line) {
            TFakeAnswer answer;
            answer.Output = crafty->Input(Line, answer.End);
            answer.End = answer.End && Engine.EndsOnQuit;
            return answer;
        };
        return process;
    };
}

// The in-memory engine answers each move line through Reply and ignores the rest.
void AnswerMovesWith(TMemoryEngine& Engine,
                     std::function<TFakeAnswer(const std::string& Move)> Reply) {
    Engine.NewProcess = [Reply] {
        TFakeProcess process;
        process.Answer = [Reply](const std::string& Line) {
            const bool isMove = Line.size() >= 4 && Line[0] >= 'a' && Line[0] <= 'h' &&
                                Line[1] >= '1' && Line[1] <= '8';
            return isMove ? Reply(Line) : TFakeAnswer{};
        };
        return process;
    };
}

// The driver's tests end every engine they let go.
class CraftyDriverTest : public ::testing::Test {
  protected:
    ~CraftyDriverTest() override { TRetiredEngine::EndAll(); }
};

// A game with a capture, castling on both sides and piece moves in the long notation.
const std::vector<std::string> UserMoves = {"e2e4", "g1f3", "f1c4", "e1g1", "d2d4", "f1e1"};
const std::vector<std::string> EngineMoves = {"e7e5", "b8c6", "f8c5", "g8f6", "e5d4", "e8g8"};

class CraftyTodayGameTest : public CraftyDriverTest,
                             public ::testing::WithParamInterface<std::size_t> {};

// Cut into pieces of every size, down to single bytes (so also between "Black(1): " and
// the move, and inside the notice about "new"), today's output gives the same games: a
// whole game, then a new game on a fresh engine.
TEST_P(CraftyTodayGameTest, PlaysWholeGamesWithoutAnyEscCode) {
    TMemoryEngine memory;
    memory.PieceSize = GetParam();
    SpeakAsCraftyToday(memory, EngineMoves);
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    std::vector<TChessMove> expected;
    for (const std::string& move : EngineMoves) expected.push_back(Flipped(move));
    EXPECT_EQ(Play(engine, UserMoves), expected);
    EXPECT_NE(memory.Last().Output.find("Black(6): O-O\n"), std::string::npos);
    EXPECT_EQ(memory.Runs.size(), 1u);
    // The notice came in pieces after the first "new": the engine is started afresh.
    engine.NewGame();
    EXPECT_EQ(memory.Runs.size(), 2u);
    EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")});
}

INSTANTIATE_TEST_SUITE_P(PieceSizes, CraftyTodayGameTest, ::testing::Values(0, 1, 2, 7, 64));

// Output that comes too fast may be dropped only while no answer is awaited: from an answer
// to the next move, not from the start or during a think.
TEST_F(CraftyDriverTest, OutputMayBeDroppedOnlyBetweenAnAnswerAndTheNextMove) {
    TMemoryEngine memory;
    SpeakAsCraftyToday(memory, {"e7e5", "b8c6"});
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    EXPECT_FALSE(memory.Last().DropAllowed) << "at the start";
    engine.SendMove(Coordinates("e2e4"));
    EXPECT_FALSE(memory.Last().DropAllowed) << "during the think";
    TChessMove reply;
    ASSERT_TRUE(engine.ReadReply(TChessPosition(), reply));
    EXPECT_TRUE(memory.Last().DropAllowed) << "after the answer";
    engine.SendMove(Coordinates("g1f3"));
    EXPECT_FALSE(memory.Last().DropAllowed) << "during the next think";
}

TEST_F(CraftyDriverTest, AMatingAnswerEndsTheGame) {
    TMemoryEngine memory;
    SpeakAsCraftyToday(memory, {"e7e5", "d8h4"});
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    EXPECT_EQ(Play(engine, {"f2f3", "g2g4"}).back(), Flipped("d8h4"));
    EXPECT_NE(memory.Last().Output.find("Black(2): Qd8h4#\n"), std::string::npos);
}

TEST_F(CraftyDriverTest, AResigningEngineStillAnswers) {
    TMemoryEngine memory;
    SpeakAsCraftyToday(memory, {"e7e5", "b8c6"}, 2);
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    EXPECT_EQ(Play(engine, {"e2e4", "g1f3"}).back(), Flipped("b8c6"));
    EXPECT_NE(memory.Last().Output.find("1-0 {Black resigns}"), std::string::npos);
}

TEST_F(CraftyDriverTest, TheFirstNewGoesOutAndStartsNothing) {
    TMemoryEngine memory;
    SpeakAsCraftyToday(memory);
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    Play(engine, {"e2e4"});
    std::vector<std::string> expected = SetupLines;
    expected.insert(expected.end(), {"new", "e2e4"});
    EXPECT_EQ(memory.Last().Input, expected);
    EXPECT_EQ(memory.Runs.size(), 1u);
}

// The engine keeps its old game at "new": a new game starts it afresh with the same set-up,
// and the game goes on from the initial position. The engine it replaces is not waited
// for: it is told to quit, and one that ignores "quit" is ended after its grace period.
TEST_F(CraftyDriverTest, ANewGameStartsAnEngineThatRefusesNewAfresh) {
    for (const bool endsOnQuit : {true, false}) {
        TMemoryEngine memory;
        memory.EndsOnQuit = endsOnQuit;
        SpeakAsCraftyToday(memory, {"e7e5", "b8c6"});
        TCraftyThinker engine(WithMoveTime("1"), memory.Factory());
        engine.SetQuitWait(milliseconds(50));
        engine.NewGame();
        Play(engine, {"e2e4", "g1f3"});
        engine.NewGame();
        ASSERT_EQ(memory.Runs.size(), 2u) << endsOnQuit;
        EXPECT_EQ(memory.Runs[0]->Input.back(), "quit");
        EXPECT_EQ(memory.Runs[0]->Running, !endsOnQuit);
        EXPECT_EQ(Play(engine, {"d2d4"}), std::vector<TChessMove>{Flipped("e7e5")});
        std::vector<std::string> expected = WithMoveTime("1").Setup;
        expected.push_back("d2d4");
        EXPECT_EQ(memory.Runs[1]->Input, expected);
        EXPECT_EQ(engine.ReplyTimeout(), milliseconds(13000));
        EXPECT_TRUE(PumpUntil([&] { return !memory.Runs[0]->Running; })) << endsOnQuit;
        EXPECT_EQ(memory.Runs[0]->Killed, !endsOnQuit);
        EXPECT_TRUE(memory.Runs[1]->Running);
    }
}

// When the notice comes only after a "new" sent in mid-game, the next move starts the engine
// afresh before it goes out; a second "new" once the notice is known does so at once.
TEST_F(CraftyDriverTest, ANoticeAfterALateNewStillGivesAFreshEngine) {
    for (const int news : {1, 2}) {
        TMemoryEngine memory;
        SpeakAsCraftyToday(memory, {"e7e5"});
        TCraftyThinker engine({}, memory.Factory());
        Play(engine, {"e2e4"});
        engine.NewGame();
        ASSERT_TRUE(
            PumpUntil([&] { return memory.Last().Output.find("NOTICE") != std::string::npos; }));
        if (news == 2) engine.NewGame();
        EXPECT_EQ(memory.Runs.size(), std::size_t(news)) << news;
        EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")}) << news;
        EXPECT_EQ(memory.Runs.size(), 2u) << news;
        EXPECT_EQ(memory.Last().Input.back(), "e2e4") << news;
    }
}

TEST_F(CraftyDriverTest, AnEngineThatTakesNewIsNeverStartedAgain) {
    TMemoryEngine memory;
    AnswerMovesWith(memory, [](const std::string&) { return Says({"Black(1): e7e5 \x1b[0m\n"}); });
    TCraftyThinker engine({}, memory.Factory());
    engine.NewGame();
    Play(engine, {"e2e4"});
    engine.NewGame();
    Play(engine, {"e2e4"});
    EXPECT_EQ(memory.Runs.size(), 1u);
    EXPECT_EQ(std::count(memory.Last().Input.begin(), memory.Last().Input.end(), "new"), 2);
}

TEST_F(CraftyDriverTest, ARefusedMoveIsReportedAsSuch) {
    TMemoryEngine memory;
    SpeakAsCraftyToday(memory);
    TCraftyThinker engine({}, memory.Factory());
    // The driver lets the user's e2e5 go out; the engine refuses it.
    ExpectEngineError([&] { Play(engine, {"e2e5"}); }, "не приняла ход e2e5: «Illegal move: e2e5»");
}

// The answer is read, not judged: a readable move goes to the controller, whose rules
// check it.
TEST_F(CraftyDriverTest, AReadableAnswerIsPassedOnUnjudged) {
    TMemoryEngine memory;
    AnswerMovesWith(memory, [](const std::string&) { return Says({"Black(1): e2e4\n"}); });
    TCraftyThinker engine({}, memory.Factory());
    EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e2e4")});
}

struct TBadCase {
    const char* Name;
    std::vector<std::string> Output;
    bool Ends;
    const char* Message;
};

void PrintTo(const TBadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CraftyBadAnswerTest : public CraftyDriverTest,
                             public ::testing::WithParamInterface<TBadCase> {};

TEST_P(CraftyBadAnswerTest, GivesAClearErrorAndNoHang) {
    const TBadCase& testCase = GetParam();
    TMemoryEngine memory;
    AnswerMovesWith(memory, [&](const std::string&) {
        return TFakeAnswer{testCase.Output, "", testCase.Ends};
    });
    TCraftyThinker engine({}, memory.Factory());
    // Only the silent engines meet this bound; the others fail at once.
    engine.SetReplyTimeout(milliseconds(50));
    TChessMove reply{0, 0, 0, 0, 0};
    engine.SendMove(Coordinates("e2e4"));
    ExpectEngineError([&] { engine.ReadReply(TChessPosition(), reply); }, testCase.Message);
    EXPECT_EQ(reply, (TChessMove{0, 0, 0, 0, 0}));
}

const TBadCase BadCases[] = {
    {"Silent", {}, false, "не ответила на ход за 0.05 с"},
    {"Stale",
     {"Black(2): e7e5\n", "Black(0): e7e5 \x1b[0m\n"},
     false,
     "не ответила на ход за 0.05 с"},
    {"Ended", {}, true, Ended},
    {"EndedMidAnswer", {"Black(1): e7"}, true, Ended},
    {"Garbage", {"Black(1): zz99 \x1b[0m\n"}, false, "Не удалось разобрать ответ"},
    {"GarbageLine", {"Black(1): zz99\n"}, false, "Не удалось разобрать ответ"},
    {"ControlBytes",
     {": \001\377\003 \x1b[0m\n"},
     false,
     "Не удалось разобрать ответ шахматной программы: «\\x01\\xff\\x03 \\x1b[0»."},
    {"Truncated", {"e5 \x1b[0m\n"}, false, "Не удалось разобрать"},
    {"Flood", {std::string(2'000'000, 'x')}, false, "слишком много"},
    {"FloodOfLines", std::vector<std::string>(40'000, std::string(63, '.') + "\n"), false,
     "слишком много"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CraftyBadAnswerTest, ::testing::ValuesIn(BadCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CraftyDriverTest, AnEngineThatCannotStartGivesAnError) {
    TMemoryEngine memory;
    memory.StartError = ENOENT;
    ExpectEngineError([&] { TCraftyThinker engine({}, memory.Factory()); },
                      "Не удалось запустить шахматную программу crafty/crafty (ошибка 2: No such "
                      "file or directory).");
}

// An engine that ends at start (the bridge finds no engine) is told at once, from the event
// loop, in the one wording of an ended engine, with its last words and without its notes;
// a command then fails with the same text.
TEST_F(CraftyDriverTest, AnEngineThatEndsAtOnceIsToldAndRefusesTheNextCommand) {
    TMemoryEngine memory;
    memory.NewProcess = [] {
        TFakeProcess process;
        process.Begin = [] {
            return TFakeAnswer{{}, "crafty: cannot start stockfish\ncrafty: note: x\n", true};
        };
        return process;
    };
    TCraftyThinker engine({}, memory.Factory());
    std::vector<std::string> told;
    engine.OnFailed = [&](const std::string& Message) { told.push_back(Message); };
    const std::string message =
        std::string(Ended) + " Сообщение программы: «crafty: cannot start stockfish».";
    ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<std::string>{message});
    ExpectEngineError([&] { engine.NewGame(); }, message);
}

// A command that meets a broken pipe before the engine's end is handled does not fail on
// its own: the end, with the engine's last words, is told as the end of an engine, by the
// wait for the answer when one follows, once.
TEST_F(CraftyDriverTest, ABrokenPipeIsToldAsTheEnginesEnd) {
    TMemoryEngine memory;
    memory.NewProcess = [] {
        TFakeProcess process;
        process.Answer = [](const std::string& Line) {
            return Line == "new" ? TFakeAnswer{{}, "bye\n", true} : TFakeAnswer{};
        };
        return process;
    };
    TCraftyThinker engine({}, memory.Factory());
    int told = 0;
    engine.OnFailed = [&](const std::string&) { ++told; };
    engine.NewGame();
    ASSERT_FALSE(memory.Last().Running);
    engine.SendMove(Coordinates("e2e4"));
    TChessMove reply;
    ExpectEngineError([&] { engine.ReadReply(TChessPosition(), reply); },
                      std::string(Ended) + " Сообщение программы: «bye».");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
}

// Notes on standard error come once, gathered, as they arrive; each also goes to this
// program's standard error, and none counts as the engine's message.
TEST_F(CraftyDriverTest, NotesAreToldOnceAndCopiedToStandardError) {
    TMemoryEngine memory;
    // The second note comes in a chunk of its own, after the first set-up line.
    memory.NewProcess = [] {
        TFakeProcess process;
        process.Begin = [] {
            return TFakeAnswer{
                {}, "crafty: note: the engine has no option Skill, left out\n", false};
        };
        process.Answer = [](const std::string& Line) {
            const bool first = Line == "log off";
            return TFakeAnswer{
                {}, first ? "crafty: note: Hash = 99999 is above 1024\n" : "", false};
        };
        return process;
    };
    std::ostringstream copied;
    std::streambuf* const previous = std::cerr.rdbuf(copied.rdbuf());
    std::vector<std::vector<std::string>> told;
    {
        TCraftyThinker engine({}, memory.Factory());
        engine.OnNotes = [&](const std::vector<std::string>& Notes) { told.push_back(Notes); };
        engine.OnFailed = [&](const std::string&) { ADD_FAILURE() << "a note is no failure"; };
        EXPECT_TRUE(PumpUntil([&] { return !told.empty(); }));
        bool later = false;
        QTimer::singleShot(300, [&] { later = true; });
        PumpUntil([&] { return later; });
    }
    std::cerr.rdbuf(previous);
    const std::vector<std::string> notes{"the engine has no option Skill, left out",
                                         "Hash = 99999 is above 1024"};
    EXPECT_EQ(told, std::vector<std::vector<std::string>>{notes});
    EXPECT_EQ(copied.str(), "crafty: note: " + notes[0] + "\ncrafty: note: " + notes[1] + "\n");
}

// An engine that takes nothing of what is sent within the reply bound has failed: it is
// ended, and its failure told, or given to the wait in progress.
TEST_F(CraftyDriverTest, AnEngineThatDoesNotReadFailsWithinTheBound) {
    for (const bool waiting : {false, true}) {
        TMemoryEngine memory;
        TCraftyThinker engine({}, memory.Factory());
        engine.SetReplyTimeout(milliseconds(100));
        std::string told;
        engine.OnFailed = [&](const std::string& Message) { told = Message; };
        memory.Reads = false;
        const std::string message = "не принимает команды: за 0.1 с она не прочла ни одной.";
        if (waiting) {
            engine.SendMove(Coordinates("e2e4"));
            TChessMove reply;
            ExpectEngineError([&] { engine.ReadReply(TChessPosition(), reply); }, message);
        } else {
            engine.NewGame();
            ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
            EXPECT_NE(told.find(message), std::string::npos) << told;
        }
        EXPECT_TRUE(memory.Last().Killed) << waiting;
        ExpectEngineError([&] { engine.NewGame(); }, message);
    }
}

// A wait that is cancelled, or that the application's quit ends, is no error: ReadReply
// says so, Move is untouched, and the engine is left as it was.
TEST_F(CraftyDriverTest, ACancelledWaitIsAnOutcomeOfItsOwn) {
    const std::function<void(TCraftyThinker&)> ends[] = {
        [](TCraftyThinker& Engine) { Engine.CancelWait(); },
        [](TCraftyThinker&) { QCoreApplication::quit(); }};
    for (const auto& end : ends) {
        TMemoryEngine memory;
        TCraftyThinker engine({}, memory.Factory());
        engine.SetReplyTimeout(milliseconds(30000));
        engine.SendMove(Coordinates("e2e4"));
        TChessMove reply{9, 9, 9, 9, 0};
        bool answered = true;
        // The wait runs inside the application's loop, which a quit ends.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(10, [&] { end(engine); });
            answered = engine.ReadReply(TChessPosition(), reply);
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        EXPECT_FALSE(answered);
        EXPECT_EQ(reply, (TChessMove{9, 9, 9, 9, 0}));
        EXPECT_FALSE(memory.Last().Killed);
        engine.CancelWait();
    }
}

// The driver's end waits for nothing: an engine that ignores "quit" runs on until its grace
// period is over, while the events go on.
TEST_F(CraftyDriverTest, TheDriversEndDoesNotWait) {
    TMemoryEngine memory;
    memory.EndsOnQuit = false;
    bool ticked = false;
    {
        TCraftyThinker engine({}, memory.Factory());
        engine.SetQuitWait(milliseconds(100));
        QTimer::singleShot(0, [&] { ticked = true; });
    }
    EXPECT_FALSE(ticked) << "events were handled during the driver's end";
    EXPECT_TRUE(memory.Last().Running);
    ASSERT_GE(memory.Last().Input.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(memory.Last().Input.end() - 2, memory.Last().Input.end()),
              (std::vector<std::string>{"quit", "quit"}))
        << "the end of the conversation is \"quit\" twice";
    EXPECT_EQ(TRetiredEngine::Count(), 1u);
    EXPECT_TRUE(PumpUntil([&] { return memory.Last().Killed; }));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(TRetiredEngine::Count(), 0u);
}

// The program's end lets the engines let go end on their own within their grace periods:
// the events go on meanwhile, one that quits is not killed, one that ignores "quit" is
// killed when its grace is over, and nothing is held after.
TEST_F(CraftyDriverTest, TheProgramsEndLetsTheEnginesLetGoEndWithinTheirGrace) {
    for (const bool endsOnQuit : {true, false}) {
        TMemoryEngine memory;
        memory.EndsOnQuit = endsOnQuit;
        {
            TCraftyThinker engine({}, memory.Factory());
            engine.SetQuitWait(milliseconds(100));
        }
        ASSERT_EQ(TRetiredEngine::Count(), 1u) << endsOnQuit;
        EXPECT_TRUE(memory.Last().Running || endsOnQuit) << "the end does not wait";
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        TRetiredEngine::LetAllEnd();
        EXPECT_TRUE(ticked) << "the events go on while the engines end";
        EXPECT_EQ(TRetiredEngine::Count(), 0u) << endsOnQuit;
        EXPECT_FALSE(memory.Last().Running) << endsOnQuit;
        EXPECT_EQ(memory.Last().Killed, !endsOnQuit);
    }
}

// The engine's files are cleaned once every run has ended, across a fresh start for a new
// game: not before, and then what each run made is gone and the user's file is back.
TEST_F(CraftyDriverTest, FilesAreCleanedOnceEveryRunHasEnded) {
    TTempFolder folder;
    TFolderGuard here(folder.Path());
    WriteFile(folder / "log.003", "the user's");
    TMemoryEngine memory;
    memory.EndsOnQuit = false;
    SpeakAsCraftyToday(memory, {"e7e5"});
    int runs = 0;
    memory.NewProcess = [&, crafty = memory.NewProcess] {
        WriteFile(folder / ("log.00" + std::to_string(++runs)), "the engine's");
        if (runs == 2) std::filesystem::remove(folder / "log.003");
        return crafty();
    };
    {
        TCraftyThinker engine({}, memory.Factory());
        engine.SetQuitWait(milliseconds(100));
        Play(engine, {"e2e4"});
        engine.NewGame();
        ASSERT_TRUE(
            PumpUntil([&] { return memory.Last().Output.find("NOTICE") != std::string::npos; }));
        Play(engine, {"e2e4"});
        ASSERT_EQ(runs, 2);
    }
    EXPECT_TRUE(FileExists(folder / "log.001"));
    EXPECT_TRUE(FileExists(folder / "log.002"));
    ASSERT_TRUE(PumpUntil([] { return TRetiredEngine::Count() == 0; }));
    EXPECT_FALSE(FileExists(folder / "log.001"));
    EXPECT_FALSE(FileExists(folder / "log.002"));
    EXPECT_EQ(ReadFile(folder / "log.003"), "the user's");
}

// A user's file of the engine's names that is too large to keep safe is named on standard
// error when the engine starts.
TEST_F(CraftyDriverTest, AFileTooLargeToKeepIsNamedOnStandardError) {
    TTempFolder folder;
    TFolderGuard here(folder.Path());
    WriteFile(folder / "game.002", "");
    std::filesystem::resize_file(folder / "game.002", 17u << 20);
    TMemoryEngine memory;
    std::ostringstream said;
    std::streambuf* const previous = std::cerr.rdbuf(said.rdbuf());
    { TCraftyThinker engine({}, memory.Factory()); }
    std::cerr.rdbuf(previous);
    EXPECT_EQ(said.str(), "Файлы game.002 слишком велики, чтобы сохранить их копию: шахматная "
                          "программа может их изменить.\n");
}

// The stand-in for today's Crafty as a child at crafty/crafty: a game, a new game that
// starts it afresh, and no process left.
TEST_F(CraftyDriverTest, PlaysAndStartsANewGameWithARealChild) {
    TTempFolder folder;
    TFolderGuard here(folder.Path());
    std::filesystem::create_directory(folder / "crafty");
    std::filesystem::create_symlink(CHESS_FAKE_CRAFTY, folder / "crafty/crafty");
    WriteFile(folder / "fake-crafty.txt", "e7e5\nb8c6\n");
    {
        TCraftyThinker engine;
        engine.NewGame();
        EXPECT_EQ(Play(engine, {"e2e4", "g1f3"}),
                  (std::vector<TChessMove>{Flipped("e7e5"), Flipped("b8c6")}));
        engine.NewGame();
        EXPECT_EQ(Play(engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")});
    }
    const std::vector<std::string> pids = SplitAtLf(ReadFile(folder / "crafty.pid"));
    ASSERT_EQ(pids.size(), 2u);
    for (const std::string& pid : pids)
        EXPECT_TRUE(PumpUntil([&] { return !ProcessExists(HostPid(std::stoi(pid))); })) << pid;
}

} // namespace
