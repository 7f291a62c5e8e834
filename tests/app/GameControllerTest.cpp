// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller against a window and an engine that exist only in memory.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChessThinker.h"
#include "FakeEngine.h"
#include "FenBoard.h"
#include "GameController.h"
#include "Random.h"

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
    // Each reply's news: the position before it and the move, board orientation.
    std::vector<std::pair<TChessPosition, TChessMove>> Replies;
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
    void ReplyMade(const TChessPosition& Before, const TChessMove& Move) override {
        Replies.push_back({Before, Move});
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
    // Later calls wait for RunLater, as they wait for the event loop.
    void CallLater(std::function<void()> Call) override { Later.push_back(std::move(Call)); }
    std::vector<std::function<void()>> Later;
    void RunLater() {
        for (auto calls = std::exchange(Later, {}); const auto& call : calls) call();
    }

    // The user's move as the board makes it: applied, remembered, hand-off raised.
    void UserMoves(TChessMove Move) {
        Move.Capture = 0;
        Position.MakeMove(Move);
        LastMove = Move;
        ToMove = true;
    }
};

TChessMove Move(int FromX, int FromY, int ToX, int ToY) {
    return TChessMove{FromX, FromY, ToX, ToY, 0};
}

const TChessMove E2E4 = Move(4, 1, 4, 3);
// E7-E5 as Black sees it (flipped orientation).
const TChessMove E7E5Flipped = Move(4, 1, 4, 3);

// White: Kf6, Qg1; Black: Kh8. Qg1-g7 mates; Qg1-g6 stalemates.
const char* const QueenMates = "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1";
const TChessMove QueenG7 = Move(6, 0, 6, 6);
// White: Ka1 Rd1; Black: Ka8 pawns a7 b7, Be7, Rd8. Rd1xd8+ leaves Black the single reply
// Be7xd8, which is (4,1)->(3,0) flipped.
const char* const RookTakesWithCheck = "k2r4/pp2b3/8/8/8/8/8/K2R4 w - - 0 1";
// Fool's mate after 1.f3 e5: 2.g4 Qh4#.
const char* const FoolsMate = "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2";
const TChessMove G2G4 = Move(6, 1, 6, 3);
const TChessMove QueenH4Flipped = Move(3, 0, 7, 4);

const char* const Ending = "Игра продолжается на уровне «Простой (Tervix)».";

class GameControllerTest : public ::testing::Test {
  protected:
    TFakeWindow FWindow;
    TEngineLog FEngines;
    // Set up each engine the factory makes.
    std::function<void(TFakeEngine&)> FPrepare;
    TGameController FController{FWindow, [this] {
                                    auto engine = std::make_unique<TFakeEngine>(FEngines);
                                    if (FPrepare) FPrepare(*engine);
                                    return engine;
                                }};

    void SetUp() override { RandSeed = 0; }

    TFakeEngine& Engine() { return *FEngines.Live; }
    // The hard level chosen with an engine that answers Reply.
    void GoHard(TChessMove Reply = E7E5Flipped) {
        FPrepare = [Reply](TFakeEngine& Made) { Made.Reply = Reply; };
        FController.ChooseLevel(true);
        ASSERT_TRUE(FWindow.Hard);
        ASSERT_TRUE(FEngines.Live);
    }
    void Tick() { FController.TimerTimer(); }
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
    GoHard();
    FWindow.UserMoves(E2E4);
    bool nestedDidNothing = false;
    Engine().DuringWait = [&] {
        const TChessPosition before = FWindow.Position;
        const std::vector<std::string> log = FWindow.Log;
        const int clears = FWindow.Clears;
        Tick();
        nestedDidNothing = FWindow.Position == before && FWindow.Log == log &&
                           FWindow.Clears == clears && FWindow.ToMove && FWindow.Busy;
    };
    Tick();
    EXPECT_TRUE(nestedDidNothing);
    EXPECT_EQ(FEngines.Sent.size(), 1u);
    EXPECT_EQ(FWindow.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(FWindow.BusyShown, (std::vector<bool>{true, false}));
}

// The busy state is the controller's own: an hourglass that the pointer already shows does
// not hold the reply back, and the controller shows it once for the reply and hides it after.
TEST_F(GameControllerTest, TheHourglassOnlyShowsTheBusyState) {
    FWindow.Position = BoardFromFen(QueenMates);
    FWindow.Busy = true;
    FWindow.UserMoves(QueenG7);
    EXPECT_FALSE(FController.Thinking());
    EXPECT_TRUE(FController.TickWanted());
    bool thinkingInBox = false;
    FWindow.OnMessage = [&](const std::string&) { thinkingInBox = FController.Thinking(); };
    Tick();
    EXPECT_EQ(FWindow.Messages, std::vector<std::string>{"Белые выиграли."});
    EXPECT_FALSE(FWindow.ToMove);
    EXPECT_TRUE(thinkingInBox);
    EXPECT_FALSE(FController.Thinking());
    EXPECT_FALSE(FWindow.Busy);
    EXPECT_EQ(FWindow.BusyShown, (std::vector<bool>{true, false}));
}

// A tick is wanted from the user's move until the reply begins: not while the user is to
// move, not during the engine's wait, not while the game-end box is open.
TEST_F(GameControllerTest, TickIsWantedOnlyWhileAReplyIsPending) {
    EXPECT_FALSE(FController.TickWanted());
    GoHard();
    FWindow.UserMoves(E2E4);
    EXPECT_TRUE(FController.TickWanted());
    bool wantedInWait = true;
    Engine().DuringWait = [&] { wantedInWait = FController.TickWanted(); };
    Tick();
    EXPECT_FALSE(wantedInWait);
    EXPECT_FALSE(FController.TickWanted());
    FController.ChooseLevel(true);
    Engine().Reply = QueenH4Flipped;
    Engine().DuringWait = nullptr;
    FWindow.Position = BoardFromFen(FoolsMate);
    FWindow.UserMoves(G2G4);
    bool wantedInBox = true;
    FWindow.OnMessage = [&](const std::string&) { wantedInBox = FController.TickWanted(); };
    Tick();
    ASSERT_EQ(FWindow.Messages, std::vector<std::string>{"Чёрные выиграли."});
    EXPECT_FALSE(wantedInBox);
    EXPECT_FALSE(FController.TickWanted());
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
    FController.NewGame();
    FWindow.UserMoves(E2E4);
    const TChessPosition beforeReply = FWindow.Position;
    bool busyDuringReply = false;
    FWindow.OnMessage = [&](const std::string&) { busyDuringReply = true; };
    Tick();
    ASSERT_EQ(FWindow.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    // The reply's news: the position it was made from and the move as the board shows it.
    ASSERT_EQ(FWindow.Replies.size(), 1u);
    EXPECT_EQ(FWindow.Replies[0].first, beforeReply);
    EXPECT_TRUE(SameSquares(FWindow.Replies[0].second, Move(4, 6, 4, 4)));
    const TChessSquare e5 = FWindow.Position.GetSquare({4, 4});
    EXPECT_EQ(e5.Piece, cpPawn);
    EXPECT_EQ(e5.Color, 0);
    EXPECT_EQ(FWindow.Position.GetSquare({4, 6}).Piece, cpEmpty);
    EXPECT_TRUE(FWindow.Messages.empty());
    EXPECT_FALSE(busyDuringReply);
    EXPECT_FALSE(FWindow.Busy);
    EXPECT_FALSE(FWindow.ToMove);
    EXPECT_EQ(FWindow.LastMove, Move(-1, -1, -1, -1));
    FController.NewGameCommand();
    EXPECT_TRUE(FWindow.Messages.empty()) << "a message was left waiting";
}

TEST_F(GameControllerTest, HardLevelSendsTheUserMoveAndLogsTheEngineReply) {
    GoHard();
    FWindow.UserMoves(E2E4);
    Tick();
    ASSERT_EQ(FEngines.Sent.size(), 1u);
    EXPECT_EQ(FEngines.Sent[0], E2E4);
    EXPECT_EQ(FWindow.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(FWindow.Position.GetSquare({4, 4}).Piece, cpPawn);
    EXPECT_TRUE(FWindow.Hard);
    EXPECT_TRUE(FWindow.Messages.empty());
}

TEST_F(GameControllerTest, LogMarksCapturesOnlyInTheEasyLevelsReply) {
    struct TCase {
        bool Hard;
        const char* Line;
    };
    for (const TCase c : {TCase{false, "D1-D8 E7:D8"}, TCase{true, "D1-D8 E7-D8"}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = Move(4, 1, 3, 0); // Be7xd8, flipped
            return engine;
        });
        controller.ChooseLevel(c.Hard);
        window.Position = BoardFromFen(RookTakesWithCheck);
        window.UserMoves(Move(3, 0, 3, 7));
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{c.Line}) << "hard " << c.Hard;
        EXPECT_EQ(window.Position.GetSquare({3, 7}).Piece, cpBishop);
        EXPECT_EQ(window.Position.GetSquare({3, 7}).Color, 0);
        EXPECT_TRUE(window.Messages.empty());
    }
}

TEST_F(GameControllerTest, UserMoveThatEndsTheGameIsAnnouncedWithoutALogLine) {
    struct TCase {
        const char* Name;
        TChessMove UserMove;
        const char* Message;
    };
    for (const TCase c : {TCase{"mate", QueenG7, "Белые выиграли."},
                          TCase{"stalemate", Move(6, 0, 6, 5), "Ничья."}}) {
        TFakeWindow window;
        TGameController controller(window, nullptr);
        window.Log.clear();
        window.Position = BoardFromFen(QueenMates);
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
        controller.NewGameCommand();
        EXPECT_EQ(window.Messages.size(), 1u) << c.Name << ": the end was left waiting";
    }
}

TEST_F(GameControllerTest, ReplyThatEndsTheGameIsLoggedThenAnnounced) {
    struct TCase {
        const char* Name;
        const char* Fen;
        TChessMove UserMove;
        TChessMove Reply; // flipped orientation
        const char* Line;
        const char* Message;
    };
    // White: Ka1, Pb2; Black: Kc2, Qb8. 1.b3 Qxb3 leaves White no move and not in check.
    for (const TCase& c :
         {TCase{"mate", FoolsMate, G2G4, QueenH4Flipped, "G2-G4 D8-H4", "Чёрные выиграли."},
          TCase{"stalemate", "1q6/8/8/8/8/8/1Pk5/K7 w - - 0 1", Move(1, 1, 1, 2), Move(1, 0, 1, 5),
                "B2-B3 B8-B3", "Ничья."}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = c.Reply;
            return engine;
        });
        controller.ChooseLevel(true);
        window.Position = BoardFromFen(c.Fen);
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
    GoHard();
    FController.ChooseLevel(false);
    ASSERT_TRUE(FEngines.Live) << "the engine outlives a return to the easy level";
    FWindow.UserMoves(E2E4);
    FWindow.Log = {"E2-E4 E7-E5"};
    const int repaints = FWindow.Repaints, told = FEngines.NewGames;
    FController.NewGameCommand();
    EXPECT_EQ(FWindow.Position, TChessPosition());
    EXPECT_TRUE(FWindow.Log.empty());
    EXPECT_EQ(FWindow.Repaints, repaints + 1);
    EXPECT_EQ(FEngines.NewGames, told + 1);
    EXPECT_EQ(FWindow.LastMove, E2E4) << "a new game leaves the hand-off alone";
    EXPECT_TRUE(FWindow.ToMove);
    EXPECT_FALSE(FWindow.Hard);
}

TEST_F(GameControllerTest, ChoosingTheHardLevelTwiceMakesOneEngineAndTwoNewGames) {
    FController.ChooseLevel(true);
    FController.ChooseLevel(true);
    EXPECT_EQ(FEngines.Made, 1);
    EXPECT_EQ(FEngines.NewGames, 2);
    EXPECT_TRUE(FWindow.Hard);
    FController.ReleaseEngine();
    EXPECT_EQ(FEngines.Ended, 1);
}

// Engine replies that are not Black's legal moves after E2-E4, flipped orientation: the one
// check of the answer, with its one message; the engine ends and the easy level answers.
TEST_F(GameControllerTest, IllegalEngineReplyHandsTheMoveToTheEasyLevel) {
    struct TCase {
        const char* Name;
        TChessMove Reply;
    };
    for (const TCase c :
         {TCase{"unparsed answer", Move(0, 0, 1, 1)}, TCase{"White's pawn", Move(4, 6, 4, 4)},
          TCase{"off the board", Move(9, 9, -1, 3)},
          TCase{"knight to an own pawn", Move(1, 0, 3, 1)}}) {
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
        EXPECT_EQ(window.Messages,
                  std::vector<std::string>{
                      "Шахматная программа ответила ходом, который не допускают правила.\n" +
                      std::string(Ending)})
            << c.Name;
        EXPECT_FALSE(window.Hard) << c.Name;
        EXPECT_FALSE(window.Busy) << c.Name;
        EXPECT_FALSE(window.ToMove) << c.Name;
        EXPECT_FALSE(log.Live) << c.Name << ": an engine off the game is kept";
        EXPECT_EQ(log.Ended, 1) << c.Name;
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
            engine->FailIn = failIn;
            return engine;
        });
        controller.ChooseLevel(true);
        window.UserMoves(E2E4);
        controller.TimerTimer();
        EXPECT_EQ(window.Log, std::vector<std::string>{"E2-E4 E7-E5"}) << where;
        EXPECT_EQ(window.Messages, std::vector<std::string>{"Движок Crafty перестал отвечать.\n" +
                                                            std::string(Ending)})
            << where;
        EXPECT_FALSE(window.Hard) << where;
        EXPECT_FALSE(log.Live) << where;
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
    struct TCase {
        const char* Name;
        bool FactoryThrows;
    };
    for (const TCase c : {TCase{"start", true}, TCase{"new game", false}}) {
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
        EXPECT_FALSE(log.Live) << c.Name;
        EXPECT_EQ(log.Made, log.Ended) << c.Name;
        EXPECT_EQ(window.Position, TChessPosition()) << c.Name;
        ASSERT_EQ(window.Messages.size(), 1u) << c.Name;
        EXPECT_NE(window.Messages[0].find(Ending), std::string::npos) << c.Name;
    }
}

TEST_F(GameControllerTest, FactoryWithoutEngineLeavesTheEasyLevel) {
    TGameController controller(FWindow, [] { return std::unique_ptr<THardOpponent>(); });
    controller.ChooseLevel(true);
    EXPECT_FALSE(FWindow.Hard);
    EXPECT_EQ(FWindow.Messages,
              std::vector<std::string>{"Шахматная программа недоступна.\n" + std::string(Ending)});
}

// Commands given while the engine is awaited are refused; the reply lands as usual.
TEST_F(GameControllerTest, CommandsDuringTheEnginesWaitAreRefused) {
    GoHard();
    Engine().DuringWait = [this] {
        EXPECT_TRUE(FController.Thinking());
        FController.NewGameCommand();
        FController.ChooseLevel(false);
        FController.ChooseLevel(true);
        Tick();
    };
    FWindow.UserMoves(E2E4);
    const int told = FEngines.NewGames;
    Tick();
    EXPECT_EQ(FWindow.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    EXPECT_EQ(FEngines.Sent.size(), 1u);
    EXPECT_EQ(FEngines.NewGames, told);
    EXPECT_TRUE(FWindow.Hard);
    EXPECT_EQ(FWindow.Position.GetSquare({4, 4}).Piece, cpPawn);
    EXPECT_FALSE(FController.Thinking());
    FController.NewGameCommand();
    EXPECT_EQ(FEngines.NewGames, told + 1);
}

// A close asked for during the engine's wait cuts the wait short: the engine ends, nothing
// answers in its place, the log and the board stay, and the window closes once. A wait
// cancelled without a close (the application quits) leaves the window to the application.
TEST_F(GameControllerTest, ACancelledWaitEndsTheEngineWithoutAReply) {
    EXPECT_TRUE(FController.RequestClose()) << "an idle window closes at once";
    for (const bool closing : {true, false}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] { return std::make_unique<TFakeEngine>(log); });
        controller.ChooseLevel(true);
        auto& engine = *log.Live;
        bool refused = false;
        engine.DuringWait = [&] {
            if (closing)
                refused = !controller.RequestClose();
            else
                engine.CancelWait();
        };
        window.UserMoves(E2E4);
        const TChessPosition afterUser = window.Position;
        controller.TimerTimer();
        EXPECT_EQ(refused, closing);
        EXPECT_EQ(log.Cancels, 1) << closing;
        EXPECT_EQ(log.Ended, 1) << closing;
        EXPECT_FALSE(log.Live) << closing;
        EXPECT_TRUE(window.Log.empty()) << closing;
        EXPECT_EQ(window.Position, afterUser) << closing;
        EXPECT_TRUE(window.Messages.empty()) << closing;
        EXPECT_FALSE(window.Busy) << closing;
        EXPECT_EQ(window.Closes, closing ? 1 : 0);
        EXPECT_TRUE(controller.RequestClose());
        controller.TimerTimer();
        EXPECT_EQ(window.Closes, closing ? 1 : 0) << "a carried-out close is not repeated";
    }
}

TEST_F(GameControllerTest, CloseWhileTheEndMessageIsShownFollowsTheBox) {
    FWindow.Position = BoardFromFen(QueenMates);
    FWindow.UserMoves(QueenG7);
    FWindow.OnMessage = [this](const std::string&) { EXPECT_FALSE(FController.RequestClose()); };
    Tick();
    EXPECT_EQ(FWindow.Messages.size(), 1u);
    EXPECT_EQ(FWindow.Closes, 1);
}

// An engine that fails on its own (its end, an engine that does not read) hands the game to
// the easy level at once when nothing else is under way; during a reply or a box the news
// waits until that is over; a failure the reply has met already is told once.
TEST_F(GameControllerTest, AFailureOnItsOwnIsShownOnceWhenNothingElseIsUnderWay) {
    const std::string failed = "Шахматная программа завершила работу.";
    const std::string told = failed + "\n" + Ending;
    struct TCase {
        const char* Name;
        // When the failure comes: "idle", "wait" (inside the reply), "box" (in the game-end box).
        const char* When;
        // The reply meets the failure as well.
        bool ReplyFails;
    };
    for (const TCase c : {TCase{"idle", "idle", false}, TCase{"during the wait", "wait", false},
                          TCase{"and the reply", "wait", true}, TCase{"in a box", "box", false}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] { return std::make_unique<TFakeEngine>(log); });
        controller.ChooseLevel(true);
        auto& engine = *log.Live;
        const auto fail = [&] {
            const std::size_t shown = window.Messages.size();
            engine.OnFailed(failed);
            EXPECT_EQ(window.Messages.size(), shown) << c.Name << ": shown at once";
            EXPECT_TRUE(log.Live) << c.Name << ": ended at once";
        };
        const std::string when = c.When;
        if (when == "idle") {
            engine.OnFailed(failed);
            EXPECT_TRUE(window.Messages.empty()) << "shown inside the engine's own call";
            EXPECT_TRUE(log.Live) << "ended inside its own call";
            window.RunLater();
            EXPECT_EQ(window.Messages, std::vector<std::string>{told}) << c.Name;
            EXPECT_FALSE(log.Live) << c.Name;
            EXPECT_FALSE(window.Hard) << c.Name;
            continue;
        }
        if (when == "wait") {
            engine.DuringWait = fail;
            if (c.ReplyFails) {
                engine.FailIn = "ReadReply";
                engine.Failure = failed;
            }
            window.UserMoves(E2E4);
        } else {
            window.Position = BoardFromFen(QueenMates);
            window.UserMoves(QueenG7);
            window.OnMessage = [&](const std::string&) {
                window.OnMessage = nullptr;
                fail();
            };
        }
        controller.TimerTimer();
        window.RunLater();
        std::vector<std::string> expected{told};
        if (when == "box") expected.insert(expected.begin(), "Белые выиграли.");
        EXPECT_EQ(window.Messages, expected) << c.Name;
        EXPECT_FALSE(log.Live) << c.Name;
        EXPECT_EQ(log.Ended, 1) << c.Name;
        EXPECT_FALSE(window.Hard) << c.Name;
        EXPECT_FALSE(window.Busy) << c.Name;
    }
}

// The engine's notes come in one box, the level staying hard; during a reply they wait for
// it, and notes of an engine that has failed meanwhile are not shown.
TEST_F(GameControllerTest, NotesAreShownInOneBoxAndTheLevelStaysHard) {
    const std::vector<std::string> notes{"no option Skill, left out", "Hash = 9999 is too big"};
    const std::string box = "Замечания шахматной программы:\nno option Skill, left out\nHash "
                            "= 9999 is too big\nИгра продолжается на уровне «Сложный (Crafty)».";
    GoHard();
    Engine().OnNotes(notes);
    EXPECT_TRUE(FWindow.Messages.empty()) << "shown inside the engine's own call";
    FWindow.RunLater();
    EXPECT_EQ(FWindow.Messages, std::vector<std::string>{box});
    EXPECT_TRUE(FWindow.Hard);
    EXPECT_TRUE(FEngines.Live);
    FWindow.Messages.clear();
    std::size_t shownInWait = 1;
    Engine().DuringWait = [&] {
        Engine().OnNotes(notes);
        shownInWait = FWindow.Messages.size();
    };
    FWindow.UserMoves(E2E4);
    Tick();
    EXPECT_EQ(shownInWait, 0u);
    EXPECT_EQ(FWindow.Messages, std::vector<std::string>{box});
    EXPECT_EQ(FWindow.Log, std::vector<std::string>{"E2-E4 E7-E5"});
    FWindow.Messages.clear();
    Engine().DuringWait = [&] {
        Engine().OnNotes(notes);
        Engine().OnFailed("Шахматная программа завершила работу.");
    };
    FWindow.UserMoves(Move(3, 1, 3, 3));
    Tick();
    FWindow.RunLater();
    ASSERT_EQ(FWindow.Messages.size(), 1u);
    EXPECT_EQ(FWindow.Messages[0].find("Замечания"), std::string::npos);
}

// What waits is shown by kind, not as it came: the engine's notes, those that come while
// a notes box is open included, before the game's end; notes that come during the end's box
// follow it.
TEST_F(GameControllerTest, TheEnginesNotesAreShownBeforeTheGamesEnd) {
    const auto notesBox = [](const std::string& Note) {
        return "Замечания шахматной программы:\n" + Note +
               "\nИгра продолжается на уровне «Сложный (Crafty)».";
    };
    struct TCase {
        const char* Name;
        // The box whose opening brings the note "later"; none when empty.
        const char* NoteIn;
        std::vector<std::string> Shown;
    };
    const std::string end = "Чёрные выиграли.";
    for (const TCase& c :
         {TCase{"notes of the wait", "", {notesBox("wait"), end}},
          TCase{"more in the notes box", "Замечания", {notesBox("wait"), notesBox("later"), end}},
          TCase{"more in the end's box", "Чёрные", {notesBox("wait"), end, notesBox("later")}}}) {
        TFakeWindow window;
        TEngineLog log;
        TGameController controller(window, [&] {
            auto engine = std::make_unique<TFakeEngine>(log);
            engine->Reply = QueenH4Flipped;
            return engine;
        });
        controller.ChooseLevel(true);
        auto& engine = *log.Live;
        engine.DuringWait = [&] { engine.OnNotes({"wait"}); };
        const std::string noteIn = c.NoteIn;
        bool told = false;
        window.OnMessage = [&](const std::string& Text) {
            if (told || noteIn.empty() || Text.rfind(noteIn, 0) != 0) return;
            told = true;
            engine.OnNotes({"later"});
        };
        window.Position = BoardFromFen(FoolsMate);
        window.UserMoves(G2G4);
        controller.TimerTimer();
        window.RunLater();
        EXPECT_EQ(window.Messages, c.Shown) << c.Name;
        EXPECT_TRUE(window.Hard) << c.Name;
    }
}

// A close asked for while a box of the controller's is open outside a reply (the notes)
// follows that box.
TEST_F(GameControllerTest, CloseDuringANotesBoxFollowsTheBox) {
    GoHard();
    FWindow.OnMessage = [this](const std::string&) { EXPECT_FALSE(FController.RequestClose()); };
    Engine().OnNotes({"a note"});
    FWindow.RunLater();
    EXPECT_EQ(FWindow.Messages.size(), 1u);
    EXPECT_EQ(FWindow.Closes, 1);
}

} // namespace
