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
    if (const char* Named = std::getenv("CHESS_UCI_ENGINE"); Named != nullptr && *Named != '\0')
        return true;
    std::string Folders =
        std::string(std::getenv("PATH") ? std::getenv("PATH") : "") + ":/usr/games";
    std::istringstream In(Folders);
    for (std::string Folder; std::getline(In, Folder, ':');)
        if (!Folder.empty() && ::access((Folder + "/stockfish").c_str(), X_OK) == 0) return true;
    return false;
}

// The legal moves of the side to move in Game (board orientation); Flipped for Black.
TChessMoveArray LegalMoves(const TChessPosition& Game, bool Flipped) {
    TChessThinker Rules;
    Rules.Position.Assign(Game);
    if (Flipped) Rules.Position.Flip();
    Rules.LegalMoves();
    return Rules.Moves;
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
        if (const char* Old = std::getenv(Name)) FOld = Old;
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
    std::istringstream In(std::string(std::getenv("PATH") ? std::getenv("PATH") : "") +
                          ":/usr/games");
    for (std::string Folder; std::getline(In, Folder, ':');)
        if (!Folder.empty() && ::access((Folder + "/" + Program).c_str(), X_OK) == 0) return true;
    return false;
}

// The bridge in crafty/ below a fresh working folder, with the engine choice of the test
// alone: no engine named in the environment and no engine.conf of the user's.
class CraftyBridgeTest : public ::testing::Test {
  protected:
    TTempFolder Folder;
    TFolderGuard Here{Folder.Path()};
    TEnvironmentGuard Config{"XDG_CONFIG_HOME", Folder.Path().c_str()};
    TEnvironmentGuard Named{"CHESSTERVIX_ENGINE", ""};
    TEnvironmentGuard Protocol{"CHESSTERVIX_ENGINE_PROTOCOL", ""};

    // Engines let go by the test end before its folder goes.
    void TearDown() override { TRetiredEngine::EndAll(); }

    void SetUp() override {
        if (!UciEngineInstalled())
            GTEST_SKIP() << "Stockfish is not installed (Debian package stockfish)";
        std::filesystem::create_directories(Folder / "crafty");
        std::filesystem::create_symlink(CHESS_BRIDGE_PROGRAM, Folder / "crafty/crafty");
    }
};

// Plays games of random legal moves of White until Moves of them are played, checking
// that every reply is legal; counts the games in Games and the moves in Played.
void PlayGames(TCraftyThinker& Engine, int Moves, int& Games, int& Played) {
    std::uint32_t Seed = 12345;
    while (Played < Moves) {
        Engine.NewGame();
        ++Games;
        TChessPosition Game;
        for (;;) {
            const TChessMoveArray Choices = LegalMoves(Game, false);
            if (Choices.empty()) break;
            Seed = Seed * 1103515245u + 12345u;
            const TChessMove User = Choices[(Seed >> 16) % Choices.size()];
            Game.MakeMove(User);
            Engine.SendMove(User);
            ++Played;
            const TChessMoveArray Answers = LegalMoves(Game, true);
            if (Answers.empty()) break;
            TChessMove Reply;
            bool Answered = false;
            ASSERT_NO_THROW(Answered = Engine.ReadReply(Game, Reply))
                << "after " << Played << " moves";
            ASSERT_TRUE(Answered);
            ASSERT_TRUE(Contains(Answers, Reply));
            PlayBlack(Game, Reply);
        }
    }
}

TEST_F(CraftyBridgeTest, PlaysGamesWithoutADisagreement) {
    TCraftyThinker Engine(WithMoveTime("0.05"));
    int Games = 0, Played = 0;
    PlayGames(Engine, 40, Games, Played);
    EXPECT_GE(Played, 40);
    EXPECT_GE(Games, 1);
}

TEST_F(CraftyBridgeTest, PlaysThroughAnXboardEngineWithoutADisagreement) {
    if (!Installed("fairymax"))
        GTEST_SKIP() << "fairymax is not installed (Debian package fairymax)";
    const TEnvironmentGuard Fairymax("CHESSTERVIX_ENGINE", "fairymax");
    TCraftyThinker Engine(WithMoveTime("0.05"));
    int Games = 0, Played = 0;
    PlayGames(Engine, 30, Games, Played);
    EXPECT_GE(Played, 30);
}

TEST_F(CraftyBridgeTest, NoUciEngineGivesTheBridgesReasonToTheUser) {
    const TEnvironmentGuard Missing("CHESS_UCI_ENGINE", "/nonexistent/stockfish");
    std::string Message;
    try {
        TCraftyThinker Engine;
        Engine.NewGame();
        Engine.SendMove(TChessMove{4, 1, 4, 3, 0});
        TChessMove Reply;
        Engine.ReadReply(TChessPosition(), Reply);
    } catch (const EEngineError& Error) {
        Message = Error.what();
    }
    EXPECT_NE(Message.find("завершила работу"), std::string::npos) << Message;
    // The bridge's reason in the window's language.
    EXPECT_NE(Message.find("не удалось запустить шахматную программу /nonexistent/stockfish "
                           "(UCI): No such file or directory"),
              std::string::npos)
        << Message;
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
    const std::string Fen = "6Nk/2P2K2/6P1/8/8/8/1p6/8 w - - 0 1";
    TChessPosition Game = BoardFromFen(Fen);
    TCraftyThinker Engine(FromPosition(Fen, WithMoveTime("0.05")));
    const TChessMove User{2, 6, 2, 7, 0};
    Game.MakeMove(User);
    Engine.SendMove(User);
    TChessMove Reply;
    ASSERT_TRUE(Engine.ReadReply(Game, Reply));
    EXPECT_EQ(Reply, (TChessMove{1, 6, 1, 7, 0}));
    PlayBlack(Game, Reply);
    EXPECT_EQ(Game.GetSquare(TPoint{1, 0}), (TChessSquare{cpQueen, 0}));
    EXPECT_EQ(Game.GetSquare(TPoint{2, 7}), (TChessSquare{cpQueen, 1}));
    // The game goes on from the two new queens.
    for (int Move = 0; Move < 4; ++Move) {
        const TChessMoveArray Choices = LegalMoves(Game, false);
        if (Choices.empty()) break;
        Game.MakeMove(Choices.front());
        Engine.SendMove(Choices.front());
        const TChessMoveArray Answers = LegalMoves(Game, true);
        if (Answers.empty()) break;
        bool Answered = false;
        ASSERT_NO_THROW(Answered = Engine.ReadReply(Game, Reply));
        ASSERT_TRUE(Answered);
        ASSERT_TRUE(Contains(Answers, Reply));
        PlayBlack(Game, Reply);
    }
}

} // namespace
