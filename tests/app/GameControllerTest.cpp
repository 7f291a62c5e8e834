// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller against a window and an engine that exist only in memory.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChessThinker.h"
#include "ChessThinker2.h"
#include "GameController.h"

namespace {

// The window's services, recorded; the message box returns at once.
class TFakeWindow : public TGameWindow {
  public:
    TChessPosition Position;
    TChessMove LastMove{-1, -1, -1, -1, 0};
    bool ToMove = false;
    // What the board's pointer shows: true for the hourglass.
    bool Busy = false;
    // Every change of the pointer, in order.
    std::vector<bool> BusyShown;
    bool Hard = false;
    std::vector<std::string> Log{"E2-E4 E7:E5"};
    std::vector<std::string> Messages;
    int Repaints = 0;
    int Clears = 0;
    int Closes = 0;
    // Runs inside ShowMessage, before it records the text.
    std::function<void(const std::string&)> OnMessage;

    void SetBoardBusy(bool Value) override {
        Busy = Value;
        BusyShown.push_back(Value);
    }
    const TChessPosition& BoardPosition() const override { return Position; }
    void SetBoardPosition(const TChessPosition& Value) override {
        Position.Assign(Value);
        ++Repaints;
    }
    TChessMove BoardLastMove() const override { return LastMove; }
    bool ComputerToMove() const override { return ToMove; }
    void ClearLastMove() override {
        LastMove = TChessMove{-1, -1, -1, -1, 0};
        ToMove = false;
        ++Clears;
    }
    void AppendLog(const std::string& Line) override { Log.push_back(Line); }
    void ClearLog() override { Log.clear(); }
    void ShowMessage(const std::string& Text) override {
        if (OnMessage) OnMessage(Text);
        Messages.push_back(Text);
    }
    bool HardLevel() const override { return Hard; }
    void SetHardLevel(bool Value) override { Hard = Value; }
    void CloseWindow() override { ++Closes; }

    // The user's move as the board makes it: applied, remembered, hand-off raised.
    void UserMoves(TChessMove Move) {
        Move.Capture = 0;
        Position.MakeMove(Move);
        LastMove = Move;
        ToMove = true;
    }
};

// What the fake engines did, shared with the test after they are gone.
struct TEngineLog {
    int Made = 0;
    int Ended = 0;
    int NewGames = 0;
    std::vector<TChessMove> Sent;
};

// An engine that answers with a fixed move, or throws where told to.
class TFakeEngine : public THardOpponent {
  public:
    TChessMove Reply{};
    std::string FailIn; // "NewGame", "SendMove" or "ReadReply"
    std::function<void()> DuringWait;

    explicit TFakeEngine(TEngineLog& ALog) : Log(ALog) { ++Log.Made; }
    ~TFakeEngine() override { ++Log.Ended; }
    void NewGame() override {
        FailWhen("NewGame");
        ++Log.NewGames;
    }
    void SendMove(TChessMove Move) override {
        FailWhen("SendMove");
        Log.Sent.push_back(Move);
    }
    void ReadReply(const TChessPosition&, TChessMove& Move) override {
        if (DuringWait) DuringWait();
        FailWhen("ReadReply");
        Move.FromX = Reply.FromX;
        Move.FromY = Reply.FromY;
        Move.ToX = Reply.ToX;
        Move.ToY = Reply.ToY;
    }

  private:
    TEngineLog& Log;
    void FailWhen(const std::string& Where) {
        if (FailIn == Where) throw std::runtime_error("Движок Crafty перестал отвечать.");
    }
};

TChessMove Move(int FromX, int FromY, int ToX, int ToY) {
    return TChessMove{FromX, FromY, ToX, ToY, 0};
}

const TChessMove E2E4 = Move(4, 1, 4, 3);
// E7-E5 as Black sees it (flipped orientation).
const TChessMove E7E5Flipped = Move(4, 1, 4, 3);

// An empty board in board orientation, no castling, no en passant.
void ClearBoard(TChessPosition& Position) {
    Position.Reset();
    for (TChessSquare& square : Position.Squares) square = TChessSquare{};
    for (auto& right : Position.CastlingRights) right = 0;
    Position.EnPassant = TPoint{-1, -1};
}

// Plays Moves from Position, White first, every move in board orientation.
void Play(TChessPosition& Position, const std::vector<TChessMove>& Moves) {
    bool white = true;
    for (const TChessMove& move : Moves) {
        if (white) {
            Position.MakeMove(move);
        } else {
            Position.Flip();
            Position.MakeMove(TChessPosition::MirrorMove(move));
            Position.Flip();
        }
        white = !white;
    }
}

void Put(TChessPosition& Position, int X, int Y, TChessPiece Piece, bool White) {
    Position.SetSquare({X, Y}, TChessSquare{Piece, std::uint8_t(White ? 1 : 0)});
}

class GameControllerTest : public ::testing::Test {
  protected:
    TFakeWindow Window;
    TEngineLog Engines;
    // Set up each engine the factory makes.
    std::function<void(TFakeEngine&)> Prepare;
    TGameController Controller{Window, [this] {
                                   auto engine = std::make_unique<TFakeEngine>(Engines);
                                   if (Prepare) Prepare(*engine);
                                   return engine;
                               }};

    void SetUp() override { RandSeed = 0; }

    TFakeEngine& Engine() { return static_cast<TFakeEngine&>(*Controller.Engine); }
    // The hard level chosen with an engine that answers Reply.
    void GoHard(TChessMove Reply) {
        Prepare = [Reply](TFakeEngine& engine) { engine.Reply = Reply; };
        Controller.ChooseLevel(true);
        ASSERT_TRUE(Window.Hard);
        ASSERT_TRUE(Controller.Engine);
    }
    void Tick() { Controller.TimerTimer(); }
};

// A tick before the user has moved does nothing, whatever the pointer shows; so does a tick
// nested in a reply (during the engine's wait), which finds the reply under way.
TEST_F(GameControllerTest, TickWithoutUserMoveOrWhileBusyDoesNothing) {
    for (const bool hourglass : {false, true}) {
        TFakeWindow window;
        TGameController controller(window, nullptr);
        window.Position.MakeMove(E2E4);
        window.LastMove = E2E4;
        window.Busy = hourglass;
        const TChessPosition before = window.Position;
        controller.TimerTimer();
        EXPECT_EQ(window.Position, before);
        EXPECT_EQ(window.Log.size(), 1u);
        EXPECT_EQ(window.Clears, 0);
        EXPECT_EQ(window.Busy, hourglass);
        EXPECT_TRUE(window.BusyShown.empty());
    }
    GoHard(E7E5Flipped);
    Window.UserMoves(E2E4);
    bool nestedDidNothing = false;
    Engine().DuringWait = [&] {
        const TChessPosition before = Window.Position;
        const std::vector<std::string> log = Window.Log;
        const int clears = Window.Clears;
        Tick();
        nestedDidNothing = Window.Position == before && Window.Log == log &&
                           Window.Clears == clears && Window.ToMove && Window.Busy;
    };
    Tick();
    EXPECT_TRUE(nestedDidNothing);
    EXPECT_EQ(Engines.Sent.size(), 1u);
    EXPECT_EQ(Window.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(Window.BusyShown, (std::vector<bool>{true, false}));
}

// The busy state is the controller's own: an hourglass that the pointer already shows does
// not hold the reply back, and the controller shows it once for the reply and hides it after.
TEST_F(GameControllerTest, TheHourglassOnlyShowsTheBusyState) {
    // White: Kf6, Qg1; Black: Kh8. Qg1-g7 mates, and the box shows while the state is busy.
    ClearBoard(Window.Position);
    Put(Window.Position, 5, 5, cpKing, true);
    Put(Window.Position, 6, 0, cpQueen, true);
    Put(Window.Position, 7, 7, cpKing, false);
    Window.Busy = true;
    Window.UserMoves(Move(6, 0, 6, 6));
    EXPECT_FALSE(Controller.Thinking());
    EXPECT_TRUE(Controller.TickWanted());
    bool thinkingInBox = false;
    Window.OnMessage = [&](const std::string&) { thinkingInBox = Controller.Thinking(); };
    Tick();
    EXPECT_EQ(Window.Messages, std::vector<std::string>{"Белые выиграли."});
    EXPECT_FALSE(Window.ToMove);
    EXPECT_TRUE(thinkingInBox);
    EXPECT_FALSE(Controller.Thinking());
    EXPECT_FALSE(Window.Busy);
    EXPECT_EQ(Window.BusyShown, (std::vector<bool>{true, false}));
}

// A tick is wanted from the user's move until the reply begins: not while the user is to
// move, not during the engine's wait, not while the game-end box is open.
TEST_F(GameControllerTest, TickIsWantedOnlyWhileAReplyIsPending) {
    EXPECT_FALSE(Controller.TickWanted());
    GoHard(E7E5Flipped);
    Window.UserMoves(E2E4);
    EXPECT_TRUE(Controller.TickWanted());
    bool wantedInWait = true;
    Engine().DuringWait = [&] { wantedInWait = Controller.TickWanted(); };
    Tick();
    EXPECT_FALSE(wantedInWait);
    EXPECT_FALSE(Controller.TickWanted());
    // Fool's mate: the reply mates and the box opens.
    Controller.ChooseLevel(true);
    Engine().Reply = Move(3, 0, 7, 4);
    Engine().DuringWait = nullptr;
    Play(Window.Position, {Move(5, 1, 5, 2), Move(4, 6, 4, 4)});
    Window.UserMoves(Move(6, 1, 6, 3));
    bool wantedInBox = true;
    Window.OnMessage = [&](const std::string&) { wantedInBox = Controller.TickWanted(); };
    Tick();
    ASSERT_EQ(Window.Messages, std::vector<std::string>{"Чёрные выиграли."});
    EXPECT_FALSE(wantedInBox);
    EXPECT_FALSE(Controller.TickWanted());
}

TEST(TickGridTest, DelayReachesTheNextTickOfTheGrid) {
    const struct {
        std::int64_t SinceStart;
        int Delay;
    } cases[] = {{0, 0},   {1, 99},   {37, 63},  {99, 1},
                 {100, 0}, {101, 99}, {250, 50}, {10'000'000'001, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(TGameController::TickDelay(c.SinceStart), c.Delay) << c.SinceStart;
    EXPECT_EQ(TGameController::TickInterval, 100);
}

TEST_F(GameControllerTest, EasyLevelAnswersE2E4WithE7E5OnAFreshStart) {
    Controller.NewGame();
    Window.UserMoves(E2E4);
    bool busyDuringReply = false;
    Window.OnMessage = [&](const std::string&) { busyDuringReply = true; };
    Tick();
    ASSERT_EQ(Window.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    const TChessSquare e5 = Window.Position.GetSquare({4, 4});
    EXPECT_EQ(e5.Piece, cpPawn);
    EXPECT_EQ(e5.Color, 0);
    EXPECT_EQ(Window.Position.GetSquare({4, 6}).Piece, cpEmpty);
    EXPECT_TRUE(Window.Messages.empty());
    EXPECT_FALSE(busyDuringReply);
    EXPECT_FALSE(Window.Busy);
    EXPECT_FALSE(Window.ToMove);
    EXPECT_EQ(Window.LastMove, Move(-1, -1, -1, -1));
    EXPECT_TRUE(Controller.GameOverText.empty());
}

TEST_F(GameControllerTest, HardLevelSendsTheUserMoveAndLogsTheEngineReply) {
    GoHard(E7E5Flipped);
    Window.UserMoves(E2E4);
    Tick();
    ASSERT_EQ(Engines.Sent.size(), 1u);
    EXPECT_EQ(Engines.Sent[0], E2E4);
    EXPECT_EQ(Window.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(Window.Position.GetSquare({4, 4}).Piece, cpPawn);
    EXPECT_TRUE(Window.Hard);
    EXPECT_TRUE(Window.Messages.empty());
}

// White: Ka1 Rd1; Black: Ka8 pawns a7 b7, Be7, Rd8. The user's Rd1xd8+ leaves Black the
// single reply Be7xd8.
void RookTakesWithCheck(TFakeWindow& Window) {
    ClearBoard(Window.Position);
    Put(Window.Position, 0, 0, cpKing, true);
    Put(Window.Position, 3, 0, cpRook, true);
    Put(Window.Position, 0, 7, cpKing, false);
    Put(Window.Position, 0, 6, cpPawn, false);
    Put(Window.Position, 1, 6, cpPawn, false);
    Put(Window.Position, 4, 6, cpBishop, false);
    Put(Window.Position, 3, 7, cpRook, false);
    Window.UserMoves(Move(3, 0, 3, 7));
}

TEST_F(GameControllerTest, LogMarksCapturesOnlyInTheEasyLevelsReply) {
    struct Case {
        bool Hard;
        const char* Line;
    };
    for (const Case c : {Case{false, "D1-D8 E7:D8"}, Case{true, "D1-D8 E7-D8"}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = Move(4, 1, 3, 0); // Be7xd8, flipped
            return engine;
        });
        controller.ChooseLevel(c.Hard);
        RookTakesWithCheck(window);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{c.Line}) << "hard " << c.Hard;
        EXPECT_EQ(window.Position.GetSquare({3, 7}).Piece, cpBishop);
        EXPECT_EQ(window.Position.GetSquare({3, 7}).Color, 0);
        EXPECT_TRUE(window.Messages.empty());
    }
}

TEST_F(GameControllerTest, UserMoveThatEndsTheGameIsAnnouncedWithoutALogLine) {
    struct Case {
        const char* Name;
        TChessMove UserMove;
        const char* Message;
    };
    // White: Kf6, Qg1; Black: Kh8. Qg1-g7 mates; Qg1-g6 stalemates.
    for (const Case c : {Case{"mate", Move(6, 0, 6, 6), "Белые выиграли."},
                         Case{"stalemate", Move(6, 0, 6, 5), "Ничья."}}) {
        TFakeWindow window;
        TGameController controller(window, nullptr);
        window.Log.clear();
        ClearBoard(window.Position);
        Put(window.Position, 5, 5, cpKing, true);
        Put(window.Position, 6, 0, cpQueen, true);
        Put(window.Position, 7, 7, cpKing, false);
        window.UserMoves(c.UserMove);
        const TChessPosition afterUser = window.Position;
        bool clearedFirst = false, busyInBox = false;
        window.OnMessage = [&](const std::string&) {
            clearedFirst = !window.ToMove && window.LastMove == Move(-1, -1, -1, -1);
            busyInBox = window.Busy;
        };
        controller.TimerTimer();
        EXPECT_EQ(window.Messages, std::vector<std::string>{c.Message}) << c.Name;
        EXPECT_TRUE(window.Log.empty()) << c.Name;
        EXPECT_EQ(window.Position, afterUser) << c.Name;
        EXPECT_TRUE(clearedFirst) << c.Name;
        EXPECT_TRUE(busyInBox) << c.Name;
        EXPECT_FALSE(window.Busy) << c.Name;
        EXPECT_TRUE(controller.GameOverText.empty()) << c.Name;
    }
}

TEST_F(GameControllerTest, ReplyThatEndsTheGameIsLoggedThenAnnounced) {
    struct Case {
        const char* Name;
        std::function<void(TChessPosition&)> SetUp;
        TChessMove UserMove;
        TChessMove Reply; // flipped orientation
        const char* Line;
        const char* Message;
    };
    // Fool's mate: 1.f3 e5 2.g4 Qh4#.
    const Case mate{
        "mate",           [](TChessPosition& p) { Play(p, {Move(5, 1, 5, 2), Move(4, 6, 4, 4)}); },
        Move(6, 1, 6, 3), Move(3, 0, 7, 4),
        "G2-G4 D8-H4",    "Чёрные выиграли."};
    // White: Ka1, Pb2; Black: Kc2, Qb8. 1.b3 Qxb3 leaves White no move and not in check.
    const Case stalemate{"stalemate",
                         [](TChessPosition& p) {
                             ClearBoard(p);
                             Put(p, 0, 0, cpKing, true);
                             Put(p, 1, 1, cpPawn, true);
                             Put(p, 2, 1, cpKing, false);
                             Put(p, 1, 7, cpQueen, false);
                         },
                         Move(1, 1, 1, 2),
                         Move(1, 0, 1, 5),
                         "B2-B3 B8-B3",
                         "Ничья."};
    for (const Case& c : {mate, stalemate}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = c.Reply;
            return engine;
        });
        controller.ChooseLevel(true);
        c.SetUp(window.Position);
        std::size_t linesAtBox = 0;
        window.OnMessage = [&](const std::string&) { linesAtBox = window.Log.size(); };
        window.UserMoves(c.UserMove);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{c.Line}) << c.Name;
        EXPECT_EQ(window.Messages, std::vector<std::string>{c.Message}) << c.Name;
        EXPECT_EQ(linesAtBox, 1u) << c.Name;
        TChessThinker judge;
        judge.Position.Assign(window.Position);
        judge.LegalMoves();
        EXPECT_TRUE(judge.Moves.empty()) << c.Name;
    }
}

TEST_F(GameControllerTest, NewGameResetsTheGameAndTellsAnEngineOnEitherLevel) {
    GoHard(E7E5Flipped);
    Controller.ChooseLevel(false);
    ASSERT_TRUE(Controller.Engine) << "the engine outlives a return to the easy level";
    Window.UserMoves(E2E4);
    Window.Log = {"E2-E4 E7-E5"};
    const int repaints = Window.Repaints, told = Engines.NewGames;
    Controller.NewGameCommand();
    EXPECT_EQ(Window.Position, TChessPosition());
    EXPECT_TRUE(Window.Log.empty());
    EXPECT_EQ(Window.Repaints, repaints + 1);
    EXPECT_EQ(Engines.NewGames, told + 1);
    EXPECT_EQ(Window.LastMove, E2E4) << "a new game leaves the hand-off alone";
    EXPECT_TRUE(Window.ToMove);
    EXPECT_FALSE(Window.Hard);
}

TEST_F(GameControllerTest, ChoosingTheHardLevelTwiceMakesOneEngineAndTwoNewGames) {
    Controller.ChooseLevel(true);
    Controller.ChooseLevel(true);
    EXPECT_EQ(Engines.Made, 1);
    EXPECT_EQ(Engines.NewGames, 2);
    EXPECT_TRUE(Window.Hard);
    Controller.ReleaseEngine();
    EXPECT_EQ(Engines.Ended, 1);
}

// Engine replies that are not Black's legal moves after E2-E4, flipped orientation.
TEST_F(GameControllerTest, IllegalEngineReplyHandsTheMoveToTheEasyLevel) {
    struct Case {
        const char* Name;
        TChessMove Reply;
    };
    for (const Case c :
         {Case{"unparsed answer", Move(0, 0, 1, 1)}, Case{"White's pawn", Move(4, 6, 4, 4)},
          Case{"off the board", Move(9, 9, -1, 3)},
          Case{"knight to an own pawn", Move(1, 0, 3, 1)}}) {
        RandSeed = 0;
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = c.Reply;
            return engine;
        });
        controller.ChooseLevel(true);
        window.UserMoves(E2E4);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{"E2-E4 E7-E5"}) << c.Name;
        EXPECT_EQ(window.Position.GetSquare({4, 4}).Piece, cpPawn) << c.Name;
        ASSERT_EQ(window.Messages.size(), 1u) << c.Name;
        EXPECT_NE(window.Messages[0].find("не допускают правила"), std::string::npos);
        EXPECT_NE(window.Messages[0].find("Простой (Tervix)"), std::string::npos);
        EXPECT_FALSE(window.Hard) << c.Name;
        EXPECT_FALSE(window.Busy) << c.Name;
        EXPECT_FALSE(window.ToMove) << c.Name;
    }
}

TEST_F(GameControllerTest, EngineErrorHandsTheMoveToTheEasyLevelAndAFreshEngineFollows) {
    for (const char* where : {"SendMove", "ReadReply"}) {
        RandSeed = 0;
        TFakeWindow window;
        TEngineLog log;
        std::string failIn = where;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = E7E5Flipped;
            engine->FailIn = failIn;
            return engine;
        });
        controller.ChooseLevel(true);
        window.UserMoves(E2E4);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{"E2-E4 E7-E5"}) << where;
        ASSERT_EQ(window.Messages.size(), 1u) << where;
        EXPECT_NE(window.Messages[0].find("перестал отвечать"), std::string::npos) << where;
        EXPECT_FALSE(window.Hard) << where;
        EXPECT_FALSE(controller.Engine) << where;
        EXPECT_EQ(log.Ended, 1) << where;
        failIn.clear();
        controller.ChooseLevel(true);
        EXPECT_EQ(log.Made, 2) << where;
        EXPECT_TRUE(window.Hard) << where;
        EXPECT_TRUE(window.Log.empty()) << where;
        window.UserMoves(E2E4);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{"E2-E4 E7-E5"}) << where;
        EXPECT_EQ(window.Messages.size(), 1u) << where;
        EXPECT_TRUE(window.Hard) << where;
    }
}

TEST_F(GameControllerTest, EngineThatCannotStartOrTakeANewGameLeavesTheEasyLevel) {
    struct Case {
        const char* Name;
        bool FactoryThrows;
    };
    for (const Case c : {Case{"start", true}, Case{"new game", false}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&]() -> std::unique_ptr<THardOpponent> {
            if (c.FactoryThrows) throw std::runtime_error("Не удалось запустить crafty/crafty.");
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->FailIn = "NewGame";
            return engine;
        });
        window.Position.MakeMove(E2E4);
        controller.ChooseLevel(true);
        EXPECT_FALSE(window.Hard) << c.Name;
        EXPECT_FALSE(controller.Engine) << c.Name;
        EXPECT_EQ(log.Made, log.Ended) << c.Name;
        EXPECT_EQ(window.Position, TChessPosition()) << c.Name;
        ASSERT_EQ(window.Messages.size(), 1u) << c.Name;
        EXPECT_NE(window.Messages[0].find("Простой (Tervix)"), std::string::npos) << c.Name;
    }
}

TEST_F(GameControllerTest, FactoryWithoutEngineLeavesTheEasyLevel) {
    TGameController controller(Window, [] { return std::unique_ptr<THardOpponent>(); });
    controller.ChooseLevel(true);
    EXPECT_FALSE(Window.Hard);
    EXPECT_EQ(Window.Messages.size(), 1u);
}

// Commands given while the engine is awaited are refused; the reply lands as usual.
TEST_F(GameControllerTest, CommandsDuringTheEnginesWaitAreRefused) {
    GoHard(E7E5Flipped);
    Engine().DuringWait = [this] {
        EXPECT_TRUE(Controller.Thinking());
        Controller.NewGameCommand();
        Controller.ChooseLevel(false);
        Controller.ChooseLevel(true);
        Tick();
    };
    Window.UserMoves(E2E4);
    const int told = Engines.NewGames;
    Tick();
    EXPECT_EQ(Window.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(Engines.Sent.size(), 1u);
    EXPECT_EQ(Engines.NewGames, told);
    EXPECT_TRUE(Window.Hard);
    EXPECT_EQ(Window.Position.GetSquare({4, 4}).Piece, cpPawn);
    EXPECT_FALSE(Controller.Thinking());
    Controller.NewGameCommand();
    EXPECT_EQ(Engines.NewGames, told + 1);
}

TEST_F(GameControllerTest, CloseDuringTheWaitIsCarriedOutWhenTheReplyIsDone) {
    EXPECT_TRUE(Controller.RequestClose()) << "an idle window closes at once";
    // Fool's mate again: the close wins over the game-end box.
    GoHard(Move(3, 0, 7, 4));
    Play(Window.Position, {Move(5, 1, 5, 2), Move(4, 6, 4, 4)});
    bool refused = false;
    Engine().DuringWait = [&] { refused = !Controller.RequestClose(); };
    Window.UserMoves(Move(6, 1, 6, 3));
    Tick();
    EXPECT_TRUE(refused);
    EXPECT_EQ(Window.Closes, 1);
    EXPECT_TRUE(Window.Messages.empty());
    EXPECT_EQ(Window.Log, std::vector<std::string>{"G2-G4 D8-H4"});
    EXPECT_FALSE(Window.Busy);
    EXPECT_TRUE(Controller.RequestClose());
    Tick();
    EXPECT_EQ(Window.Closes, 1) << "a carried-out close is not repeated";
}

TEST_F(GameControllerTest, CloseWhileTheEndMessageIsShownFollowsTheBox) {
    // White: Kf6, Qg1; Black: Kh8; Qg7 mates.
    ClearBoard(Window.Position);
    Put(Window.Position, 5, 5, cpKing, true);
    Put(Window.Position, 6, 0, cpQueen, true);
    Put(Window.Position, 7, 7, cpKing, false);
    Window.UserMoves(Move(6, 0, 6, 6));
    Window.OnMessage = [this](const std::string&) { EXPECT_FALSE(Controller.RequestClose()); };
    Tick();
    EXPECT_EQ(Window.Messages.size(), 1u);
    EXPECT_EQ(Window.Closes, 1);
}

} // namespace
