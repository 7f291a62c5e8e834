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
        auto Crafty = std::make_shared<TCraftyToday>(Replies, ResignAt);
        TFakeProcess Process;
        Process.Begin = [Crafty] { return Says(Crafty->Begin()); };
        Process.Answer = [Crafty, &Engine](const std::string& Line) {
            TFakeAnswer Answer;
            Answer.Output = Crafty->Input(Line, Answer.End);
            Answer.End = Answer.End && Engine.EndsOnQuit;
            return Answer;
        };
        return Process;
    };
}

// The in-memory engine answers each move line through Reply and ignores the rest.
void AnswerMovesWith(TMemoryEngine& Engine,
                     std::function<TFakeAnswer(const std::string& Move)> Reply) {
    Engine.NewProcess = [Reply] {
        TFakeProcess Process;
        Process.Answer = [Reply](const std::string& Line) {
            const bool IsMove = Line.size() >= 4 && Line[0] >= 'a' && Line[0] <= 'h' &&
                                Line[1] >= '1' && Line[1] <= '8';
            return IsMove ? Reply(Line) : TFakeAnswer{};
        };
        return Process;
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
    TMemoryEngine Memory;
    Memory.PieceSize = GetParam();
    SpeakAsCraftyToday(Memory, EngineMoves);
    TCraftyThinker Engine({}, Memory.Factory());
    Engine.NewGame();
    std::vector<TChessMove> Expected;
    for (const std::string& Move : EngineMoves) Expected.push_back(Flipped(Move));
    EXPECT_EQ(Play(Engine, UserMoves), Expected);
    EXPECT_NE(Memory.Last().Output.find("Black(6): O-O\n"), std::string::npos);
    EXPECT_EQ(Memory.Runs.size(), 1u);
    // The notice came in pieces after the first "new": the engine is started afresh.
    Engine.NewGame();
    EXPECT_EQ(Memory.Runs.size(), 2u);
    EXPECT_EQ(Play(Engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")});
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
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5", "d8h4"});
    TCraftyThinker Engine({}, Memory.Factory());
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"f2f3", "g2g4"}).back(), Flipped("d8h4"));
    EXPECT_NE(Memory.Last().Output.find("Black(2): Qd8h4#\n"), std::string::npos);
}

TEST_F(CraftyDriverTest, AResigningEngineStillAnswers) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5", "b8c6"}, 2);
    TCraftyThinker Engine({}, Memory.Factory());
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"e2e4", "g1f3"}).back(), Flipped("b8c6"));
    EXPECT_NE(Memory.Last().Output.find("1-0 {Black resigns}"), std::string::npos);
}

TEST_F(CraftyDriverTest, TheFirstNewGoesOutAndStartsNothing) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory);
    TCraftyThinker Engine({}, Memory.Factory());
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    std::vector<std::string> Expected = SetupLines;
    Expected.insert(Expected.end(), {"new", "e2e4"});
    EXPECT_EQ(Memory.Last().Input, Expected);
    EXPECT_EQ(Memory.Runs.size(), 1u);
}

// The engine keeps its old game at "new": a new game starts it afresh with the same set-up,
// and the game goes on from the initial position. The engine it replaces is not waited
// for: it is told to quit, and one that ignores "quit" is ended after its grace period.
TEST_F(CraftyDriverTest, ANewGameStartsAnEngineThatRefusesNewAfresh) {
    for (const bool EndsOnQuit : {true, false}) {
        TMemoryEngine Memory;
        Memory.EndsOnQuit = EndsOnQuit;
        SpeakAsCraftyToday(Memory, {"e7e5", "b8c6"});
        TCraftyThinker Engine(WithMoveTime("1"), Memory.Factory());
        Engine.SetQuitWait(milliseconds(50));
        Engine.NewGame();
        Play(Engine, {"e2e4", "g1f3"});
        Engine.NewGame();
        ASSERT_EQ(Memory.Runs.size(), 2u) << EndsOnQuit;
        EXPECT_EQ(Memory.Runs[0]->Input.back(), "quit");
        EXPECT_EQ(Memory.Runs[0]->Running, !EndsOnQuit);
        EXPECT_EQ(Play(Engine, {"d2d4"}), std::vector<TChessMove>{Flipped("e7e5")});
        std::vector<std::string> Expected = WithMoveTime("1").Setup;
        Expected.push_back("d2d4");
        EXPECT_EQ(Memory.Runs[1]->Input, Expected);
        EXPECT_EQ(Engine.ReplyTimeout(), milliseconds(13000));
        EXPECT_TRUE(PumpUntil([&] { return !Memory.Runs[0]->Running; })) << EndsOnQuit;
        EXPECT_EQ(Memory.Runs[0]->Killed, !EndsOnQuit);
        EXPECT_TRUE(Memory.Runs[1]->Running);
    }
}

// When the notice comes only after a "new" sent in mid-game, the next move starts the engine
// afresh before it goes out; a second "new" once the notice is known does so at once.
TEST_F(CraftyDriverTest, ANoticeAfterALateNewStillGivesAFreshEngine) {
    for (const int News : {1, 2}) {
        TMemoryEngine Memory;
        SpeakAsCraftyToday(Memory, {"e7e5"});
        TCraftyThinker Engine({}, Memory.Factory());
        Play(Engine, {"e2e4"});
        Engine.NewGame();
        ASSERT_TRUE(
            PumpUntil([&] { return Memory.Last().Output.find("NOTICE") != std::string::npos; }));
        if (News == 2) Engine.NewGame();
        EXPECT_EQ(Memory.Runs.size(), std::size_t(News)) << News;
        EXPECT_EQ(Play(Engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")}) << News;
        EXPECT_EQ(Memory.Runs.size(), 2u) << News;
        EXPECT_EQ(Memory.Last().Input.back(), "e2e4") << News;
    }
}

TEST_F(CraftyDriverTest, AnEngineThatTakesNewIsNeverStartedAgain) {
    TMemoryEngine Memory;
    AnswerMovesWith(Memory, [](const std::string&) { return Says({"Black(1): e7e5 \x1b[0m\n"}); });
    TCraftyThinker Engine({}, Memory.Factory());
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    EXPECT_EQ(Memory.Runs.size(), 1u);
    EXPECT_EQ(std::count(Memory.Last().Input.begin(), Memory.Last().Input.end(), "new"), 2);
}

TEST_F(CraftyDriverTest, ARefusedMoveIsReportedAsSuch) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory);
    TCraftyThinker Engine({}, Memory.Factory());
    // The driver lets the user's e2e5 go out; the engine refuses it.
    ExpectEngineError([&] { Play(Engine, {"e2e5"}); }, "не приняла ход e2e5: «Illegal move: e2e5»");
}

// The answer is read, not judged: a readable move goes to the controller, whose rules
// check it.
TEST_F(CraftyDriverTest, AReadableAnswerIsPassedOnUnjudged) {
    TMemoryEngine Memory;
    AnswerMovesWith(Memory, [](const std::string&) { return Says({"Black(1): e2e4\n"}); });
    TCraftyThinker Engine({}, Memory.Factory());
    EXPECT_EQ(Play(Engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e2e4")});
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
    const TBadCase& Case = GetParam();
    TMemoryEngine Memory;
    AnswerMovesWith(Memory, [&](const std::string&) {
        return TFakeAnswer{Case.Output, "", Case.Ends};
    });
    TCraftyThinker Engine({}, Memory.Factory());
    // Only the silent engines meet this bound; the others fail at once.
    Engine.SetReplyTimeout(milliseconds(50));
    TChessMove Reply{0, 0, 0, 0, 0};
    Engine.SendMove(Coordinates("e2e4"));
    ExpectEngineError([&] { Engine.ReadReply(TChessPosition(), Reply); }, Case.Message);
    EXPECT_EQ(Reply, (TChessMove{0, 0, 0, 0, 0}));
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
    TMemoryEngine Memory;
    Memory.StartError = ENOENT;
    ExpectEngineError([&] { TCraftyThinker Engine({}, Memory.Factory()); },
                      "Не удалось запустить шахматную программу crafty/crafty (ошибка 2: No such "
                      "file or directory).");
}

// An engine that ends at start (the bridge finds no engine) is told at once, from the event
// loop, in the one wording of an ended engine, with its last words and without its notes;
// a command then fails with the same text.
TEST_F(CraftyDriverTest, AnEngineThatEndsAtOnceIsToldAndRefusesTheNextCommand) {
    TMemoryEngine Memory;
    Memory.NewProcess = [] {
        TFakeProcess Process;
        Process.Begin = [] {
            return TFakeAnswer{{}, "crafty: cannot start stockfish\ncrafty: note: x\n", true};
        };
        return Process;
    };
    TCraftyThinker Engine({}, Memory.Factory());
    std::vector<std::string> Told;
    Engine.OnFailed = [&](const std::string& Message) { Told.push_back(Message); };
    const std::string Message =
        std::string(Ended) + " Сообщение программы: «crafty: cannot start stockfish».";
    ASSERT_TRUE(PumpUntil([&] { return !Told.empty(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Told, std::vector<std::string>{Message});
    ExpectEngineError([&] { Engine.NewGame(); }, Message);
}

// A command that meets a broken pipe before the engine's end is handled does not fail on
// its own: the end, with the engine's last words, is told as the end of an engine, by the
// wait for the answer when one follows, once.
TEST_F(CraftyDriverTest, ABrokenPipeIsToldAsTheEnginesEnd) {
    TMemoryEngine Memory;
    Memory.NewProcess = [] {
        TFakeProcess Process;
        Process.Answer = [](const std::string& Line) {
            return Line == "new" ? TFakeAnswer{{}, "bye\n", true} : TFakeAnswer{};
        };
        return Process;
    };
    TCraftyThinker Engine({}, Memory.Factory());
    int Told = 0;
    Engine.OnFailed = [&](const std::string&) { ++Told; };
    Engine.NewGame();
    ASSERT_FALSE(Memory.Last().Running);
    Engine.SendMove(Coordinates("e2e4"));
    TChessMove Reply;
    ExpectEngineError([&] { Engine.ReadReply(TChessPosition(), Reply); },
                      std::string(Ended) + " Сообщение программы: «bye».");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Told, 0);
}

// Notes on standard error come once, gathered, as they arrive; each also goes to this
// program's standard error, and none counts as the engine's message.
TEST_F(CraftyDriverTest, NotesAreToldOnceAndCopiedToStandardError) {
    TMemoryEngine Memory;
    // The second note comes in a chunk of its own, after the first set-up line.
    Memory.NewProcess = [] {
        TFakeProcess Process;
        Process.Begin = [] {
            return TFakeAnswer{
                {}, "crafty: note: the engine has no option Skill, left out\n", false};
        };
        Process.Answer = [](const std::string& Line) {
            const bool First = Line == "log off";
            return TFakeAnswer{
                {}, First ? "crafty: note: Hash = 99999 is above 1024\n" : "", false};
        };
        return Process;
    };
    std::ostringstream Copied;
    std::streambuf* const Previous = std::cerr.rdbuf(Copied.rdbuf());
    std::vector<std::vector<std::string>> Told;
    {
        TCraftyThinker Engine({}, Memory.Factory());
        Engine.OnNotes = [&](const std::vector<std::string>& Notes) { Told.push_back(Notes); };
        Engine.OnFailed = [&](const std::string&) { ADD_FAILURE() << "a note is no failure"; };
        EXPECT_TRUE(PumpUntil([&] { return !Told.empty(); }));
        bool Later = false;
        QTimer::singleShot(300, [&] { Later = true; });
        PumpUntil([&] { return Later; });
    }
    std::cerr.rdbuf(Previous);
    const std::vector<std::string> Notes{"the engine has no option Skill, left out",
                                         "Hash = 99999 is above 1024"};
    EXPECT_EQ(Told, std::vector<std::vector<std::string>>{Notes});
    EXPECT_EQ(Copied.str(), "crafty: note: " + Notes[0] + "\ncrafty: note: " + Notes[1] + "\n");
}

// An engine that takes nothing of what is sent within the reply bound has failed: it is
// ended, and its failure told, or given to the wait in progress.
TEST_F(CraftyDriverTest, AnEngineThatDoesNotReadFailsWithinTheBound) {
    for (const bool Waiting : {false, true}) {
        TMemoryEngine Memory;
        TCraftyThinker Engine({}, Memory.Factory());
        Engine.SetReplyTimeout(milliseconds(100));
        std::string Told;
        Engine.OnFailed = [&](const std::string& Message) { Told = Message; };
        Memory.Reads = false;
        const std::string Message = "не принимает команды: за 0.1 с она не прочла ни одной.";
        if (Waiting) {
            Engine.SendMove(Coordinates("e2e4"));
            TChessMove Reply;
            ExpectEngineError([&] { Engine.ReadReply(TChessPosition(), Reply); }, Message);
        } else {
            Engine.NewGame();
            ASSERT_TRUE(PumpUntil([&] { return !Told.empty(); }));
            EXPECT_NE(Told.find(Message), std::string::npos) << Told;
        }
        EXPECT_TRUE(Memory.Last().Killed) << Waiting;
        ExpectEngineError([&] { Engine.NewGame(); }, Message);
    }
}

// A wait that is cancelled, or that the application's quit ends, is no error: ReadReply
// says so, Move is untouched, and the engine is left as it was.
TEST_F(CraftyDriverTest, ACancelledWaitIsAnOutcomeOfItsOwn) {
    const std::function<void(TCraftyThinker&)> Ends[] = {
        [](TCraftyThinker& Engine) { Engine.CancelWait(); },
        [](TCraftyThinker&) { QCoreApplication::quit(); }};
    for (const auto& End : Ends) {
        TMemoryEngine Memory;
        TCraftyThinker Engine({}, Memory.Factory());
        Engine.SetReplyTimeout(milliseconds(30000));
        Engine.SendMove(Coordinates("e2e4"));
        TChessMove Reply{9, 9, 9, 9, 0};
        bool Answered = true;
        // The wait runs inside the application's loop, which a quit ends.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(10, [&] { End(Engine); });
            Answered = Engine.ReadReply(TChessPosition(), Reply);
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        EXPECT_FALSE(Answered);
        EXPECT_EQ(Reply, (TChessMove{9, 9, 9, 9, 0}));
        EXPECT_FALSE(Memory.Last().Killed);
        Engine.CancelWait();
    }
}

// The driver's end waits for nothing: an engine that ignores "quit" runs on until its grace
// period is over, while the events go on.
TEST_F(CraftyDriverTest, TheDriversEndDoesNotWait) {
    TMemoryEngine Memory;
    Memory.EndsOnQuit = false;
    bool Ticked = false;
    {
        TCraftyThinker Engine({}, Memory.Factory());
        Engine.SetQuitWait(milliseconds(100));
        QTimer::singleShot(0, [&] { Ticked = true; });
    }
    EXPECT_FALSE(Ticked) << "events were handled during the driver's end";
    EXPECT_TRUE(Memory.Last().Running);
    ASSERT_GE(Memory.Last().Input.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(Memory.Last().Input.end() - 2, Memory.Last().Input.end()),
              (std::vector<std::string>{"quit", "quit"}))
        << "the end of the conversation is \"quit\" twice";
    EXPECT_EQ(TRetiredEngine::Count(), 1u);
    EXPECT_TRUE(PumpUntil([&] { return Memory.Last().Killed; }));
    EXPECT_TRUE(Ticked);
    EXPECT_EQ(TRetiredEngine::Count(), 0u);
}

// The program's end lets the engines let go end on their own within their grace periods:
// the events go on meanwhile, one that quits is not killed, one that ignores "quit" is
// killed when its grace is over, and nothing is held after.
TEST_F(CraftyDriverTest, TheProgramsEndLetsTheEnginesLetGoEndWithinTheirGrace) {
    for (const bool EndsOnQuit : {true, false}) {
        TMemoryEngine Memory;
        Memory.EndsOnQuit = EndsOnQuit;
        {
            TCraftyThinker Engine({}, Memory.Factory());
            Engine.SetQuitWait(milliseconds(100));
        }
        ASSERT_EQ(TRetiredEngine::Count(), 1u) << EndsOnQuit;
        EXPECT_TRUE(Memory.Last().Running || EndsOnQuit) << "the end does not wait";
        bool Ticked = false;
        QTimer::singleShot(0, [&] { Ticked = true; });
        TRetiredEngine::LetAllEnd();
        EXPECT_TRUE(Ticked) << "the events go on while the engines end";
        EXPECT_EQ(TRetiredEngine::Count(), 0u) << EndsOnQuit;
        EXPECT_FALSE(Memory.Last().Running) << EndsOnQuit;
        EXPECT_EQ(Memory.Last().Killed, !EndsOnQuit);
    }
}

// The engine's files are cleaned once every run has ended, across a fresh start for a new
// game: not before, and then what each run made is gone and the user's file is back.
TEST_F(CraftyDriverTest, FilesAreCleanedOnceEveryRunHasEnded) {
    TTempFolder Folder;
    TFolderGuard Here(Folder.Path());
    WriteFile(Folder / "log.003", "the user's");
    TMemoryEngine Memory;
    Memory.EndsOnQuit = false;
    SpeakAsCraftyToday(Memory, {"e7e5"});
    int Runs = 0;
    Memory.NewProcess = [&, Crafty = Memory.NewProcess] {
        WriteFile(Folder / ("log.00" + std::to_string(++Runs)), "the engine's");
        if (Runs == 2) std::filesystem::remove(Folder / "log.003");
        return Crafty();
    };
    {
        TCraftyThinker Engine({}, Memory.Factory());
        Engine.SetQuitWait(milliseconds(100));
        Play(Engine, {"e2e4"});
        Engine.NewGame();
        ASSERT_TRUE(
            PumpUntil([&] { return Memory.Last().Output.find("NOTICE") != std::string::npos; }));
        Play(Engine, {"e2e4"});
        ASSERT_EQ(Runs, 2);
    }
    EXPECT_TRUE(FileExists(Folder / "log.001"));
    EXPECT_TRUE(FileExists(Folder / "log.002"));
    ASSERT_TRUE(PumpUntil([] { return TRetiredEngine::Count() == 0; }));
    EXPECT_FALSE(FileExists(Folder / "log.001"));
    EXPECT_FALSE(FileExists(Folder / "log.002"));
    EXPECT_EQ(ReadFile(Folder / "log.003"), "the user's");
}

// A user's file of the engine's names that is too large to keep safe is named on standard
// error when the engine starts.
TEST_F(CraftyDriverTest, AFileTooLargeToKeepIsNamedOnStandardError) {
    TTempFolder Folder;
    TFolderGuard Here(Folder.Path());
    WriteFile(Folder / "game.002", "");
    std::filesystem::resize_file(Folder / "game.002", 17u << 20);
    TMemoryEngine Memory;
    std::ostringstream Said;
    std::streambuf* const Previous = std::cerr.rdbuf(Said.rdbuf());
    { TCraftyThinker Engine({}, Memory.Factory()); }
    std::cerr.rdbuf(Previous);
    EXPECT_EQ(Said.str(), "Файлы game.002 слишком велики, чтобы сохранить их копию: шахматная "
                          "программа может их изменить.\n");
}

// The stand-in for today's Crafty as a child at crafty/crafty: a game, a new game that
// starts it afresh, and no process left.
TEST_F(CraftyDriverTest, PlaysAndStartsANewGameWithARealChild) {
    TTempFolder Folder;
    TFolderGuard Here(Folder.Path());
    std::filesystem::create_directory(Folder / "crafty");
    std::filesystem::create_symlink(CHESS_FAKE_CRAFTY, Folder / "crafty/crafty");
    WriteFile(Folder / "fake-crafty.txt", "e7e5\nb8c6\n");
    {
        TCraftyThinker Engine;
        Engine.NewGame();
        EXPECT_EQ(Play(Engine, {"e2e4", "g1f3"}),
                  (std::vector<TChessMove>{Flipped("e7e5"), Flipped("b8c6")}));
        Engine.NewGame();
        EXPECT_EQ(Play(Engine, {"e2e4"}), std::vector<TChessMove>{Flipped("e7e5")});
    }
    const std::vector<std::string> Pids = SplitAtLf(ReadFile(Folder / "crafty.pid"));
    ASSERT_EQ(Pids.size(), 2u);
    for (const std::string& Pid : Pids)
        EXPECT_TRUE(PumpUntil([&] { return !ProcessExists(HostPid(std::stoi(Pid))); })) << Pid;
}

} // namespace
