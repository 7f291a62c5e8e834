// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver playing through the project's engine bridge and the real Stockfish.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "ChessThinker.h"
#include "CraftyThinker.h"
#include "DriverSupport.h"
#include "RetiredEngine.h"
#include "TestSupport.h"

namespace {

using std::chrono::milliseconds;

// True when the bridge will find a UCI engine: CHESS_UCI_ENGINE, or stockfish on PATH
// or in /usr/games.
bool UciEngineInstalled() {
    if (const char* named = std::getenv("CHESS_UCI_ENGINE"); named != nullptr && *named != '\0')
        return true;
    std::string folders =
        std::string(std::getenv("PATH") ? std::getenv("PATH") : "") + ":/usr/games";
    std::istringstream in(folders);
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty() && ::access((folder + "/stockfish").c_str(), X_OK) == 0) return true;
    return false;
}

// The legal moves of the side to move in Game (board orientation); Flipped for Black.
TChessMoveArray LegalMoves(const TChessPosition& Game, bool Flipped) {
    TChessThinker rules;
    rules.Position.Assign(Game);
    if (Flipped) rules.Position.Flip();
    rules.LegalMoves();
    return rules.Moves;
}

// Applies Black's reply (flipped orientation) to Game (board orientation).
void PlayBlack(TChessPosition& Game, const TChessMove& Reply) {
    Game.Flip();
    Game.MakeMove(Reply);
    Game.Flip();
}

bool Contains(const TChessMoveArray& Moves, const TChessMove& Move) {
    for (const TChessMove& m : Moves)
        if (SameSquares(m, Move)) return true;
    return false;
}

// Sets an environment variable for the guard's lifetime.
class TEnvironmentGuard {
  public:
    TEnvironmentGuard(const char* Name, const char* Value) : FName(Name) {
        if (const char* old = std::getenv(Name)) FOld = old;
        ::setenv(Name, Value, 1);
    }
    ~TEnvironmentGuard() {
        if (FOld.empty())
            ::unsetenv(FName.c_str());
        else
            ::setenv(FName.c_str(), FOld.c_str(), 1);
    }

  private:
    std::string FName, FOld;
};

// True when Program is on PATH or in /usr/games.
bool Installed(const std::string& Program) {
    std::istringstream in(std::string(std::getenv("PATH") ? std::getenv("PATH") : "") +
                          ":/usr/games");
    for (std::string folder; std::getline(in, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + Program).c_str(), X_OK) == 0) return true;
    return false;
}

// The bridge in crafty/ below a fresh working folder, with the engine choice of the test
// alone: no engine named in the environment and no engine.conf of the user's.
class CraftyBridgeTest : public ::testing::Test {
  protected:
    TTempFolder FFolder;
    TFolderGuard FHere{FFolder.Path()};
    TEnvironmentGuard FConfig{"XDG_CONFIG_HOME", FFolder.Path().c_str()};
    TEnvironmentGuard FNamed{"CHESSTERVIX_ENGINE", ""};
    TEnvironmentGuard FProtocol{"CHESSTERVIX_ENGINE_PROTOCOL", ""};

    // Engines let go by the test end before its folder goes.
    void TearDown() override { TRetiredEngine::EndAll(); }

    void SetUp() override {
        if (!UciEngineInstalled())
            GTEST_SKIP() << "Stockfish is not installed (Debian package stockfish)";
        std::filesystem::create_directories(FFolder / "crafty");
        std::filesystem::create_symlink(CHESS_BRIDGE_PROGRAM, FFolder / "crafty/crafty");
    }
};

// Plays games of random legal moves of White until Moves of them are played, checking
// that every reply is legal; counts the games in Games and the moves in Played.
void PlayGames(TCraftyThinker& Engine, int Moves, int& Games, int& Played) {
    std::uint32_t seed = 12345;
    while (Played < Moves) {
        Engine.NewGame();
        ++Games;
        TChessPosition game;
        for (;;) {
            const TChessMoveArray choices = LegalMoves(game, false);
            if (choices.empty()) break;
            seed = seed * 1103515245u + 12345u;
            const TChessMove user = choices[(seed >> 16) % choices.size()];
            game.MakeMove(user);
            Engine.SendMove(user);
            ++Played;
            const TChessMoveArray answers = LegalMoves(game, true);
            if (answers.empty()) break;
            TChessMove reply;
            bool answered = false;
            ASSERT_NO_THROW(answered = Engine.ReadReply(game, reply))
                << "after " << Played << " moves";
            ASSERT_TRUE(answered);
            ASSERT_TRUE(Contains(answers, reply));
            PlayBlack(game, reply);
        }
    }
}

TEST_F(CraftyBridgeTest, PlaysGamesWithoutADisagreement) {
    TCraftyThinker engine(WithMoveTime("0.05"));
    int games = 0, played = 0;
    PlayGames(engine, 40, games, played);
    EXPECT_GE(played, 40);
    EXPECT_GE(games, 1);
}

TEST_F(CraftyBridgeTest, PlaysThroughAnXboardEngineWithoutADisagreement) {
    if (!Installed("fairymax"))
        GTEST_SKIP() << "fairymax is not installed (Debian package fairymax)";
    const TEnvironmentGuard fairymax("CHESSTERVIX_ENGINE", "fairymax");
    TCraftyThinker engine(WithMoveTime("0.05"));
    int games = 0, played = 0;
    PlayGames(engine, 30, games, played);
    EXPECT_GE(played, 30);
}

TEST_F(CraftyBridgeTest, NoUciEngineGivesTheBridgesReasonToTheUser) {
    const TEnvironmentGuard missing("CHESS_UCI_ENGINE", "/nonexistent/stockfish");
    std::string message;
    try {
        TCraftyThinker engine;
        engine.NewGame();
        engine.SendMove(TChessMove{4, 1, 4, 3, 0});
        TChessMove reply;
        engine.ReadReply(TChessPosition(), reply);
    } catch (const EEngineError& error) {
        message = error.what();
    }
    EXPECT_NE(message.find("завершила работу"), std::string::npos) << message;
    // The bridge's reason in the window's language.
    EXPECT_NE(message.find("не удалось запустить шахматную программу /nonexistent/stockfish "
                           "(UCI): No such file or directory"),
              std::string::npos)
        << message;
}

// The game stopped during a think for longer than the reply bound and its extra time: the
// bridge's answer that reached the pipe meanwhile is read, not taken for silence.
TEST_F(CraftyBridgeTest, AnAnswerThatCameWhileTheGameWasStoppedIsRead) {
    TCraftyThinker engine(WithMoveTime("0.5"));
    engine.NewGame();
    TChessPosition game;
    TChessMove reply;
    // The first answer, with the engine's start, comes unhurried.
    game.MakeMove(TChessMove{4, 1, 4, 3, 0});
    engine.SendMove(TChessMove{4, 1, 4, 3, 0});
    ASSERT_TRUE(engine.ReadReply(game, reply));
    PlayBlack(game, reply);
    const TChessMove user = LegalMoves(game, false).front();
    game.MakeMove(user);
    engine.SetReplyTimeout(milliseconds(1000));
    engine.SendMove(user);
    bool answered = false;
    {
        const TProcessStop stop(milliseconds(3500), milliseconds(100));
        ASSERT_NO_THROW(answered = engine.ReadReply(game, reply));
        EXPECT_TRUE(stop.Happened());
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Contains(LegalMoves(game, true), reply));
}

TEST_F(CraftyBridgeTest, PromotesBothWays) {
    // White's c-pawn promotes without check; Black's only moves are then b2-b1 promotions.
    const std::string fen = "6Nk/2P2K2/6P1/8/8/8/1p6/8 w - - 0 1";
    TChessPosition game = BoardFromFen(fen);
    TCraftyThinker engine(FromPosition(fen, WithMoveTime("0.05")));
    const TChessMove user{2, 6, 2, 7, 0};
    game.MakeMove(user);
    engine.SendMove(user);
    TChessMove reply;
    ASSERT_TRUE(engine.ReadReply(game, reply));
    EXPECT_EQ(reply, (TChessMove{1, 6, 1, 7, 0}));
    PlayBlack(game, reply);
    EXPECT_EQ(game.GetSquare(TPoint{1, 0}), (TChessSquare{cpQueen, 0}));
    EXPECT_EQ(game.GetSquare(TPoint{2, 7}), (TChessSquare{cpQueen, 1}));
    // The game goes on from the two new queens.
    for (int move = 0; move < 4; ++move) {
        const TChessMoveArray choices = LegalMoves(game, false);
        if (choices.empty()) break;
        game.MakeMove(choices.front());
        engine.SendMove(choices.front());
        const TChessMoveArray answers = LegalMoves(game, true);
        if (answers.empty()) break;
        bool answered = false;
        ASSERT_NO_THROW(answered = engine.ReadReply(game, reply));
        ASSERT_TRUE(answered);
        ASSERT_TRUE(Contains(answers, reply));
        PlayBlack(game, reply);
    }
}

} // namespace
