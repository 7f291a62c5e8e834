// SPDX-License-Identifier: GPL-3.0-or-later
// The crafty program with real engines from Debian and short move times: Stockfish
// (also held back by its strength options), fairymax, an xboard engine, and every engine the
// bridge knows for a few moves; where they play, in the engines' sandbox as the game starts
// the bridge. Each test is skipped only when its engine (or the sandbox) is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "BridgeGame.h"
#include "BridgeProcess.h"
#include "ChessThinker.h"
#include "EngineChoice.h"
#include "MoveText.h"
#include "Sandbox.h"

namespace {

const std::string DriverSetUp =
    "log off\r\nhash 16m\r\negtb\r\nst 0.03\r\nponder off\r\nalarm off\r\n"
    "draw nooffer\r\noutput long\r\nnew\r\n";

class StockfishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FindEngineProgram("stockfish", std::getenv("PATH")).empty())
            GTEST_SKIP() << "Stockfish is not installed (Debian package stockfish)";
    }
};

// The engine's move from an announcement line (its LF removed); empty when the
// line is not one.
std::string AnnouncedMove(const std::string& Line, int Number) {
    const std::regex layout("Black\\(" + std::to_string(Number) +
                            "\\): ([a-h][1-8][a-h][1-8]q?|O-O|O-O-O) \x1b\\[0m");
    std::smatch match;
    return std::regex_match(Line, match, layout) ? match[1].str() : std::string();
}

// Black's move in engine text for an announced one.
std::string EngineText(const std::string& Announced) {
    if (Announced == "O-O") return "e8g8";
    if (Announced == "O-O-O") return "e8c8";
    return Announced;
}

// White's move in Game: the legal move with the best score one ply ahead (the
// program's own evaluation), ties broken by Seed, so that games last a while.
std::string WhiteMove(const TBridgeGame& Game, std::uint32_t& Seed) {
    TChessThinker thinker;
    thinker.Position.Assign(Game.Position());
    thinker.LegalMoves();
    TChessMove best;
    std::int64_t bestScore = INT64_MIN;
    for (const TChessMove& move : thinker.Moves) {
        TChessPosition after = Game.Position();
        after.MakeMove(move);
        Seed = Seed * 1103515245u + 12345u;
        const std::int64_t score = std::int64_t(after.Evaluate()) * 64 + (Seed >> 16) % 64;
        if (score > bestScore) {
            bestScore = score;
            best = move;
        }
    }
    const bool promotes =
        Game.Position().GetSquare({best.FromX, best.FromY}).Piece == cpPawn && best.ToY == 7;
    return MoveToCoordinates(best, promotes ? 'q' : 0);
}

TEST_F(StockfishTest, AnswersTheFirstMoveLegallyInTheAnnouncementLayout) {
    const TRunResult run = RunBridge(DriverSetUp + "e2e4\r\nquit\r\n", {}, "", true);
    ASSERT_EQ(run.Status, 0) << run.Err;
    ASSERT_EQ(run.Out.size() > 0 ? run.Out.back() : ' ', '\n');
    const std::string move = AnnouncedMove(run.Out.substr(0, run.Out.size() - 1), 1);
    ASSERT_FALSE(move.empty()) << run.Out;
    TBridgeGame game;
    std::string text;
    ASSERT_TRUE(game.PlayWhite("e2e4", text));
    EXPECT_TRUE(game.PlayBlack(move, text)) << move;
}

TEST_F(StockfishTest, NeitherTheBridgeNorTheEngineWritesFiles) {
    const TScratchDir work;
    const TRunResult run =
        RunBridge(DriverSetUp + "e2e4\r\nd2d4\r\ne2e5\r\nquit\r\n", {}, work.Path(), true);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\x1b'), 2) << run.Out;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
        written.push_back(entry.path().filename().string());
    EXPECT_TRUE(written.empty()) << written.front();
}

// Plays one game of at most LastMove moves through Bridge, checking every reply against
// Game; counts the replies in Replies.
void PlayOneGame(TBridgeProcess& Bridge, TBridgeGame& Game, std::uint32_t& Seed, int& Replies,
                 int LastMove = 40) {
    while (Game.State() == TGameState::WhiteToMove && Game.MoveNumber() <= LastMove) {
        const std::string white = WhiteMove(Game, Seed);
        std::string text, line;
        ASSERT_TRUE(Game.PlayWhite(white, text)) << white;
        ASSERT_TRUE(Bridge.Send(white + "\r\n"));
        ASSERT_TRUE(Bridge.ReadLine(line)) << "after " << white;
        if (Game.State() != TGameState::BlackToMove) {
            EXPECT_EQ(line, GameOverText(Game.State()));
            return;
        }
        const std::string announced = AnnouncedMove(line, Game.MoveNumber());
        ASSERT_FALSE(announced.empty()) << "after " << white << ": " << line;
        ASSERT_TRUE(Game.PlayBlack(EngineText(announced), text)) << announced;
        EXPECT_EQ(text, announced);
        ++Replies;
        if (Game.State() != TGameState::WhiteToMove) {
            ASSERT_TRUE(Bridge.ReadLine(line));
            EXPECT_EQ(line, GameOverText(Game.State()));
        }
    }
}

// How a game through the bridge went: the state it ended in and what the bridge wrote.
struct TPlayedGame {
    TGameState State;
    TRunResult Run;
};

// Plays one game of at most LastMove moves through Bridge (White's choices seeded by Seed),
// expecting at least Replies answers, then finishes the bridge, expecting it to end with 0.
TPlayedGame PlayAndFinish(TBridgeProcess& Bridge, std::uint32_t Seed, int LastMove, int Replies) {
    int replies = 0;
    TBridgeGame game;
    PlayOneGame(Bridge, game, Seed, replies, LastMove);
    EXPECT_GE(replies, Replies);
    TPlayedGame played{game.State(), Bridge.Finish()};
    EXPECT_EQ(played.Run.Status, 0) << played.Run.Err;
    return played;
}

TEST_F(StockfishTest, PlaysGamesWithoutDisagreement) {
    TBridgeProcess bridge;
    bridge.Start({}, "", true);
    ASSERT_TRUE(bridge.Send(DriverSetUp + "st 0.01\n"));
    std::uint32_t seed = 7;
    int replies = 0;
    for (int games = 0; games < 10 && replies < 40; ++games) {
        TBridgeGame game;
        if (games > 0) {
            ASSERT_TRUE(bridge.Send("new\n"));
        }
        PlayOneGame(bridge, game, seed, replies);
        if (HasFatalFailure()) break;
    }
    EXPECT_GE(replies, 40);
    const TRunResult run = bridge.Finish();
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
}

TEST_F(StockfishTest, PromotionBothWays) {
    // White promotes on a8; Black's king is shut in, so its only move is b2-b1,
    // which the program makes a queen.
    const std::string position = "setboard 6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 1\n";
    const TRunResult run = RunBridge(DriverSetUp + position + "a7a8\na8b7\n" + position +
                                         "a7a8q\n"
                                         "a8b8\nquit\n",
                                     {});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, lf; (lf = run.Out.find('\n', at)) != std::string::npos; at = lf + 1)
        lines.push_back(run.Out.substr(at, lf - at));
    ASSERT_EQ(lines.size(), 4u) << run.Out;
    for (const char* second : {"a8b7", "a8b8"}) {
        const std::size_t first = second[3] == '7' ? 0 : 2;
        EXPECT_EQ(AnnouncedMove(lines[first], 1), "b2b1q") << lines[first];
        // The queens stand where the program put them, or Stockfish would not
        // answer a queen's move with a move of this game.
        TBridgeGame game;
        std::string text;
        ASSERT_TRUE(game.SetBoard(position.substr(9, position.size() - 10), text)) << text;
        ASSERT_TRUE(game.PlayWhite("a7a8", text));
        ASSERT_TRUE(game.PlayBlack("b2b1q", text));
        ASSERT_TRUE(game.PlayWhite(second, text));
        const std::string reply = AnnouncedMove(lines[first + 1], 2);
        ASSERT_FALSE(reply.empty()) << lines[first + 1];
        EXPECT_TRUE(game.PlayBlack(EngineText(reply), text)) << reply;
    }
}

TEST_F(StockfishTest, PlaysHeldBackByTheOptionsOfTheSettingsFile) {
    const TScratchDir config;
    std::filesystem::create_directories(config.Path() + "/chesstervix");
    std::ofstream(config.Path() + "/chesstervix/engine.conf")
        << "command = stockfish\nprotocol = uci\noption.Skill Level = 0\n"
           "option.UCI_LimitStrength = true\noption.UCI_Elo = 1350\n";
    TBridgeProcess bridge;
    bridge.Start({"XDG_CONFIG_HOME=" + config.Path()});
    ASSERT_TRUE(bridge.Send(DriverSetUp + "st 0.01\n"));
    const TRunResult run = PlayAndFinish(bridge, 11, 10, 5).Run;
    EXPECT_EQ(run.Err, "") << "every option is one Stockfish offers";
}

// Values Stockfish does not take (it ends on a word where it wants a number) are left
// out with a note that names the range it declares, and it plays on at its own strength.
TEST_F(StockfishTest, ValuesItDoesNotTakeAreLeftOutWithANote) {
    const TScratchDir config;
    std::filesystem::create_directories(config.Path() + "/chesstervix");
    std::ofstream(config.Path() + "/chesstervix/engine.conf")
        << "command = stockfish\noption.Skill Level = abc\noption.Skill Level = 99\n"
           "option.UCI_LimitStrength = maybe\n";
    TBridgeProcess bridge;
    bridge.Start({"XDG_CONFIG_HOME=" + config.Path()});
    ASSERT_TRUE(bridge.Send(DriverSetUp + "st 0.01\n"));
    const TRunResult run = PlayAndFinish(bridge, 3, 5, 5).Run;
    const std::regex notes(
        "crafty: note: the option \"Skill Level\" takes a whole number from -?[0-9]+ to "
        "[0-9]+, not \"abc\", left out\n"
        "crafty: note: the option \"Skill Level\" takes a whole number from -?[0-9]+ to "
        "[0-9]+, not \"99\", left out\n"
        "crafty: note: the option \"UCI_LimitStrength\" takes true or false, not \"maybe\", "
        "left out\n");
    EXPECT_TRUE(std::regex_match(run.Err, notes)) << run.Err;
}

class FairymaxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FindEngineProgram("fairymax", std::getenv("PATH")).empty())
            GTEST_SKIP() << "fairymax is not installed (Debian package fairymax)";
    }
};

TEST_F(FairymaxTest, PlaysAWholeGameWithoutDisagreement) {
    TBridgeProcess bridge;
    bridge.Start({"CHESSTERVIX_ENGINE=fairymax", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"}, "", true);
    ASSERT_TRUE(bridge.Send(DriverSetUp));
    const TPlayedGame played = PlayAndFinish(bridge, 5, 150, 5);
    EXPECT_NE(played.State, TGameState::WhiteToMove) << "no end after 150 moves";
    EXPECT_EQ(played.Run.Err, "");
}

TEST_F(FairymaxTest, WritesNoFiles) {
    const TScratchDir work;
    const TRunResult run = RunBridge(DriverSetUp + "e2e4\r\nd2d4\r\nquit\r\n",
                                     {"CHESSTERVIX_ENGINE=fairymax"}, work.Path(), true);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\x1b'), 2) << run.Out;
    EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
}

struct TKnownEngine {
    const char* Program;
    const char* Protocol;
};

void PrintTo(const TKnownEngine& Engine, std::ostream* Out) {
    *Out << Engine.Program << " (" << Engine.Protocol << ")";
}

class KnownEngineTest : public ::testing::TestWithParam<TKnownEngine> {};

// Every engine the bridge knows plays a few moves in the engines' sandbox, as the game starts
// the bridge, with what it writes (a learning file, its settings) kept private.
TEST_P(KnownEngineTest, PlaysAFewMovesInTheSandbox) {
    const TKnownEngine& engine = GetParam();
    if (FindEngineProgram(engine.Program, std::getenv("PATH")).empty())
        GTEST_SKIP() << engine.Program << " is not installed";
    if (!EngineSandbox().Available()) GTEST_SKIP() << "no sandbox here";
    const TScratchDir work;
    TBridgeProcess bridge;
    bridge.Start({std::string("CHESSTERVIX_ENGINE=") + engine.Program,
                  std::string("CHESSTERVIX_ENGINE_PROTOCOL=") + engine.Protocol},
                 work.Path(), true);
    ASSERT_TRUE(bridge.Send(DriverSetUp));
    // At least three answers to three moves is one answer to each.
    PlayAndFinish(bridge, 13, 3, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Debian, KnownEngineTest,
    ::testing::Values(TKnownEngine{"stockfish", "uci"}, TKnownEngine{"toga2", "uci"},
                      TKnownEngine{"gnuchess", "uci"}, TKnownEngine{"fairymax", "xboard"},
                      TKnownEngine{"phalanx", "xboard"}, TKnownEngine{"sjeng", "xboard"},
                      TKnownEngine{"hoichess", "xboard"}),
    [](const auto& Info) { return std::string(Info.param.Program); });

} // namespace
