// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver's conversation and error paths against engines in memory, and a few
// games against the stand-in for today's Crafty run as a real child.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <QTimer>

#include "CraftyThinker.h"
#include "CraftyToday.h"
#include "MemoryEngine.h"
#include "TestSupport.h"

namespace {

using std::chrono::milliseconds;

const std::vector<std::string> SetupLines = {"log off",      "hash 64m",   "egtb",
                                             "st 3",         "ponder off", "alarm off",
                                             "draw nooffer", "output long"};

// The reply the driver gives for Black's board move Text (e7e5), flipped orientation.
TChessMove Flipped(const std::string& Text) {
    return TChessPosition::MirrorMove(Coordinates(Text));
}

// Sends the user's moves, reading each answer; returns the answers.
std::vector<TChessMove> Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves) {
    std::vector<TChessMove> Replies;
    const TChessPosition Ignored;
    for (const std::string& Move : Moves) {
        Engine.SendMove(Coordinates(Move));
        TChessMove Reply{};
        Engine.ReadReply(Ignored, Reply);
        Replies.push_back(Reply);
    }
    return Replies;
}

// The in-memory engine speaks as today's Crafty, with these replies; it ends at "quit"
// as long as the engine's EndsOnQuit holds.
void SpeakAsCraftyToday(TMemoryEngine& Engine, std::vector<std::string> Replies = {},
                        int ResignAt = 0) {
    Engine.NewProcess = [Replies, ResignAt, Ends = Engine.EndsOnQuit] {
        auto Crafty = std::make_shared<TCraftyToday>(Replies, ResignAt);
        TFakeProcess Process;
        Process.Begin = [Crafty] { return Says(Crafty->Begin()); };
        Process.Answer = [Crafty, Ends](const std::string& Line) {
            TFakeAnswer Answer;
            Answer.Output = Crafty->Input(Line, Answer.End);
            Answer.End = Answer.End && Ends;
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

// A game with a capture, castling on both sides and piece moves in the long notation.
const std::vector<std::string> UserMoves = {"e2e4", "g1f3", "f1c4", "e1g1", "d2d4", "f1e1"};
const std::vector<std::string> EngineMoves = {"e7e5", "b8c6", "f8c5", "g8f6", "e5d4", "e8g8"};

class CraftyTodayGameTest : public ::testing::TestWithParam<std::size_t> {};

// Cut into pieces of every size, down to single bytes (so also between "Black(1): " and
// the move), today's output gives the same game.
TEST_P(CraftyTodayGameTest, PlaysAWholeGameWithoutAnyEscCode) {
    TMemoryEngine Memory;
    Memory.PieceSize = GetParam();
    SpeakAsCraftyToday(Memory, EngineMoves);
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    const std::vector<TChessMove> Replies = Play(Engine, UserMoves);
    std::vector<TChessMove> Expected;
    for (const std::string& Move : EngineMoves) Expected.push_back(Flipped(Move));
    EXPECT_EQ(Replies, Expected);
    EXPECT_NE(Engine.Output().find("Black(6): O-O\n"), std::string::npos);
    EXPECT_EQ(Memory.Runs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PieceSizes, CraftyTodayGameTest, ::testing::Values(0, 1, 2, 7, 64));

TEST(CraftyDriverTest, AMatingAnswerEndsTheGame) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5", "d8h4"});
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"f2f3", "g2g4"}).back(), Flipped("d8h4"));
    EXPECT_NE(Engine.Output().find("Black(2): Qd8h4#\n"), std::string::npos);
}

TEST(CraftyDriverTest, AResigningEngineStillAnswers) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5", "b8c6"}, 2);
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"e2e4", "g1f3"}).back(), Flipped("b8c6"));
    EXPECT_NE(Engine.Output().find("1-0 {Black resigns}"), std::string::npos);
}

TEST(CraftyDriverTest, TheFirstNewGoesOutAndStartsNothing) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory);
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    std::vector<std::string> Expected = SetupLines;
    Expected.insert(Expected.end(), {"new", "e2e4"});
    EXPECT_EQ(Memory.Last().Input, Expected);
    EXPECT_EQ(Memory.Runs.size(), 1u);
}

// The engine keeps its old game at "new": a new game starts it afresh, with the same
// set-up and any setting sent since, and the game goes on from the initial position.
TEST(CraftyDriverTest, ANewGameStartsAnEngineThatRefusesNewAfresh) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5", "b8c6"});
    TCraftyThinker Engine(Memory.Factory());
    Engine.SendCommand("st 1");
    Engine.NewGame();
    Play(Engine, {"e2e4", "g1f3"});
    Engine.NewGame();
    EXPECT_EQ(Play(Engine, {"d2d4"}), (std::vector<TChessMove>{Flipped("e7e5")}));
    ASSERT_EQ(Memory.Runs.size(), 2u);
    EXPECT_EQ(Memory.Runs[0]->Input.back(), "quit");
    EXPECT_FALSE(Memory.Runs[0]->Killed);
    std::vector<std::string> Expected = SetupLines;
    Expected.insert(Expected.end(), {"st 1", "d2d4"});
    EXPECT_EQ(Memory.Runs[1]->Input, Expected);
    EXPECT_EQ(Engine.ReplyTimeout(), milliseconds(13000));
}

// The old engine is not waited for: it is told to quit, the game goes on with the fresh
// one at once, and an old engine that ignores "quit" is ended after its time is up.
TEST(CraftyDriverTest, ANewGameDoesNotWaitForTheOldEngineToEnd) {
    TMemoryEngine Memory;
    Memory.EndsOnQuit = false;
    SpeakAsCraftyToday(Memory, {"e7e5"});
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    Engine.NewGame();
    ASSERT_EQ(Memory.Runs.size(), 2u);
    EXPECT_EQ(Memory.Runs[0]->Input.back(), "quit");
    EXPECT_TRUE(Memory.Runs[0]->Running);
    EXPECT_EQ(Play(Engine, {"e2e4"}), (std::vector<TChessMove>{Flipped("e7e5")}));
    EXPECT_TRUE(PumpUntil([&] { return Memory.Runs[0]->Killed; }));
    EXPECT_TRUE(Memory.Runs[1]->Running);
}

// When the notice comes only after a "new" sent in mid-game, the next move starts the
// engine afresh before it goes out.
TEST(CraftyDriverTest, ANoticeAfterALateNewStillGivesAFreshEngine) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory, {"e7e5"});
    TCraftyThinker Engine(Memory.Factory());
    Play(Engine, {"e2e4"});
    Engine.NewGame();
    ASSERT_TRUE(PumpUntil([&] { return Memory.Last().Input.back() == "new"; }));
    ASSERT_TRUE(PumpUntil([&] { return Engine.Output().find("NOTICE") != std::string::npos; }));
    EXPECT_EQ(Play(Engine, {"e2e4"}), (std::vector<TChessMove>{Flipped("e7e5")}));
    EXPECT_EQ(Memory.Runs.size(), 2u);
}

TEST(CraftyDriverTest, AnEngineThatTakesNewIsNeverStartedAgain) {
    TMemoryEngine Memory;
    AnswerMovesWith(Memory, [](const std::string&) { return Says({"Black(1): e7e5 \x1b[0m\n"}); });
    TCraftyThinker Engine(Memory.Factory());
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    Engine.NewGame();
    Play(Engine, {"e2e4"});
    EXPECT_EQ(Memory.Runs.size(), 1u);
    EXPECT_EQ(std::count(Memory.Last().Input.begin(), Memory.Last().Input.end(), "new"), 2);
}

TEST(CraftyDriverTest, ARefusedMoveIsReportedAtOnce) {
    TMemoryEngine Memory;
    SpeakAsCraftyToday(Memory);
    TCraftyThinker Engine(Memory.Factory());
    Engine.SetReplyTimeout(std::chrono::seconds(30));
    // The driver lets the user's e2e5 go out; the engine refuses it.
    const auto Start = std::chrono::steady_clock::now();
    ExpectEngineError([&] { Play(Engine, {"e2e5"}); }, "не приняла ход e2e5: «Illegal move: e2e5»");
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(25))
        << "the refusal waited for the timeout";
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

class CraftyBadAnswerTest : public ::testing::TestWithParam<TBadCase> {};

TEST_P(CraftyBadAnswerTest, GivesAClearErrorAndNoHang) {
    const TBadCase& Case = GetParam();
    TMemoryEngine Memory;
    AnswerMovesWith(Memory, [&](const std::string&) {
        return TFakeAnswer{Case.Output, "", Case.Ends};
    });
    TCraftyThinker Engine(Memory.Factory());
    // Only the silent engine meets this bound; the others fail at once.
    Engine.SetReplyTimeout(milliseconds(50));
    TChessMove Reply{0, 0, 0, 0, 0};
    Engine.SendMove(Coordinates("e2e4"));
    ExpectEngineError([&] { Engine.ReadReply(TChessPosition(), Reply); }, Case.Message);
    EXPECT_EQ(Reply, (TChessMove{0, 0, 0, 0, 0}));
}

const TBadCase BadCases[] = {
    {"Silent", {}, false, "не ответила на ход за 0.05 с"},
    {"Ended", {}, true, "завершила работу"},
    {"EndedMidAnswer", {"Black(1): e7"}, true, "завершила работу"},
    {"Garbage", {"Black(1): zz99 \x1b[0m\n"}, false, "Не удалось разобрать ответ"},
    {"GarbageLine", {"Black(1): zz99\n"}, false, "Не удалось разобрать ответ"},
    {"ControlBytes",
     {": \001\377\003 \x1b[0m\n"},
     false,
     "Не удалось разобрать ответ шахматной программы: «??? ?[0»."},
    {"Truncated", {"e5 \x1b[0m\n"}, false, "Не удалось разобрать"},
    {"Illegal", {"Black(1): e7e4\n"}, false, "«e7e4», который не допускают правила"},
    {"WrongSide", {"Black(1): e2e4 \x1b[0m\n"}, false, "не допускают правила"},
    {"Flood", {std::string(2'000'000, 'x')}, false, "слишком много"},
    {"FloodOfLines", std::vector<std::string>(40'000, std::string(63, '.') + "\n"), false,
     "слишком много"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CraftyBadAnswerTest, ::testing::ValuesIn(BadCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CraftyDriverTest, AnEngineThatCannotStartGivesAnError) {
    TMemoryEngine Memory;
    Memory.StartError = ENOENT;
    ExpectEngineError([&] { TCraftyThinker Engine(Memory.Factory()); },
                      "Не удалось запустить шахматную программу crafty/crafty");
}

TEST(CraftyDriverTest, AnEngineThatEndsAtOnceRefusesTheNextCommand) {
    TMemoryEngine Memory;
    Memory.NewProcess = [] {
        TFakeProcess Process;
        Process.Begin = [] { return TFakeAnswer{{}, "no engine found\n", true}; };
        return Process;
    };
    ExpectEngineError(
        [&] {
            TCraftyThinker Engine(Memory.Factory());
            Engine.NewGame();
        },
        "больше не принимает ходы. Сообщение программы: «no engine found».");
}

TEST(CraftyDriverTest, CancelEndsTheWaitAtOnce) {
    TMemoryEngine Memory;
    TCraftyThinker Engine(Memory.Factory());
    Engine.SetReplyTimeout(std::chrono::seconds(30));
    Engine.SendMove(Coordinates("e2e4"));
    QTimer::singleShot(0, [&] { Engine.CancelWait(); });
    TChessMove Reply;
    ExpectEngineError([&] { Engine.ReadReply(TChessPosition(), Reply); }, "прервано");
    Engine.CancelWait();
    EXPECT_FALSE(Memory.Last().Killed);
}

// The driver's end waits for an engine that ignores "quit" and then ends it; the events
// go on meanwhile, so the window keeps painting.
TEST(CraftyDriverTest, WaitingForAnEngineToEndKeepsTheEventsGoing) {
    TMemoryEngine Memory;
    Memory.EndsOnQuit = false;
    int Ticks = 0;
    QTimer Timer;
    QObject::connect(&Timer, &QTimer::timeout, [&] { Ticks += Memory.Last().Running; });
    {
        TCraftyThinker Engine(Memory.Factory());
        Timer.start(20);
    }
    EXPECT_TRUE(Memory.Last().Killed);
    EXPECT_EQ(Memory.Last().Input.back(), "quit");
    EXPECT_GT(Ticks, 0);
}

// The stand-in for today's Crafty as a child at crafty/crafty: a game, a new game that
// starts it afresh, and no process left.
TEST(CraftyDriverTest, PlaysAndStartsANewGameWithARealChild) {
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
        EXPECT_EQ(Play(Engine, {"e2e4"}), (std::vector<TChessMove>{Flipped("e7e5")}));
        EXPECT_EQ(Engine.Starts(), 2);
    }
    const std::vector<std::string> Pids = SplitAtLf(ReadFile(Folder / "crafty.pid"));
    ASSERT_EQ(Pids.size(), 2u);
    for (const std::string& Pid : Pids) EXPECT_FALSE(ProcessExists(std::stoi(Pid))) << Pid;
}

} // namespace
