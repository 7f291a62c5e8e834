// SPDX-License-Identifier: GPL-3.0-or-later
// The crafty program against a scripted UCI engine: the conversation with the
// driver, refusals, the end of the game, the end of the program and engine faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "BridgeProcess.h"

namespace {

// Plays short games between the crafty program and a fake UCI engine, and compares the output, the
// error text and the exit status with what is expected. The fake engine is scripted through
// environment variables: FAKE_UCI_MOVES gives its answers in order and FAKE_UCI_LOG the file that
// records what it read. The fixture keeps that log in a scratch directory, and loops that start
// the engine repeatedly clear it after each round. Status 0 stands for an ordinary end, 1 for an
// engine fault during play, 2 for an engine or settings file that cannot be used.
const std::string DriverSetUp =
    "log off\r\nhash 64m\r\negtb\r\nst 0.05\r\nponder off\r\nalarm off\r\n"
    "draw nooffer\r\noutput long\r\nnew\r\n";

class FakeEngineTest : public ::testing::Test {
  protected:
    // Runs the bridge on Input with the fake engine answering Moves.
    TRunResult Run(const std::string& Input, const std::string& Moves = "") {
        return RunBridge(Input, Env(Moves));
    }

    // As Run, with the bridge's core in process and short waits.
    TRunResult RunQuickly(const std::string& Input, const std::string& Moves) {
        return RunBridgeInProcess(Input, Env(Moves), QuickTimes());
    }

    // FAKE_UCI_PATH is a string literal macro, so it joins the literal before it without a plus
    // sign. The entries use the "NAME=value" form, and tests append their own to the returned
    // vector.
    std::vector<std::string> Env(const std::string& Moves) const {
        return {"CHESS_UCI_ENGINE=" FAKE_UCI_PATH, "FAKE_UCI_LOG=" + FLog.Path(),
                "FAKE_UCI_MOVES=" + Moves};
    }

    // The lines the fake engine read, in order.
    std::vector<std::string> EngineLines() const { return FLog.Lines(); }

    std::vector<std::string> EngineLinesStarting(const std::string& Prefix) const {
        return FLog.LinesStarting(Prefix);
    }

    // True when the engine processes the log names, and their children, are gone.
    bool EngineGone() const { return FLog.AllGone(); }

    // FScratch has to stay declared before FLog: members are initialised in the order of
    // declaration, and FLog's path is built from the scratch directory. Destruction runs the other
    // way, so the directory outlives the log object.
    TScratchDir FScratch;
    TEngineLog FLog{FScratch.Path() + "/engine.log"};
};

TEST_F(FakeEngineTest, AnswersAMoveInTheAnnouncementLayout) {
    // The set-up block uses the driver's "\r\n" line ends, while most other tests send a plain
    // "\n". Its "st 0.05" is a time in seconds and turns up below as "movetime 50", in
    // milliseconds.
    const TRunResult run = Run(DriverSetUp + "e2e4\r\nquit\r\n", "e7e5");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
    // Of the whole set-up block only "hash 64m" becomes an engine option. The other commands, such
    // as "ponder off" and "egtb", must not add a setoption line.
    EXPECT_EQ(EngineLinesStarting("setoption"),
              std::vector<std::string>{"setoption name Hash value 64"});
    // The block ends with "new" before any move was made; the start of the program and that
    // command together may announce only one new game.
    EXPECT_EQ(EngineLinesStarting("ucinewgame").size(), 1u);
    EXPECT_EQ(EngineLinesStarting("position"),
              std::vector<std::string>{"position startpos moves e2e4"});
    const auto go = EngineLinesStarting("go ");
    // Fatal, because go[0] below does not exist when nothing was searched.
    ASSERT_EQ(go.size(), 1u);
    // The list holds Black's twenty legal replies, four knight moves and sixteen pawn moves. The
    // whole line is compared, so the order of the moves is fixed by this test too.
    EXPECT_EQ(go[0], "go movetime 50 searchmoves b8a6 b8c6 g8f6 g8h6 a7a5 a7a6 b7b5 b7b6 c7c5 c7c6 "
                     "d7d5 d7d6 e7e5 e7e6 f7f5 f7f6 g7g5 g7g6 h7h5 h7h6");
}

TEST_F(FakeEngineTest, KeepsTheGameAndNumbersTheMoves) {
    const TRunResult run = Run("st 0.01\ne2e4\ng1f3\nf1c4\nquit\n", "e7e5 b8c6 g8f6");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\nBlack(2): b8c6 \x1b[0m\nBlack(3): g8f6 \x1b[0m\n");
    // Each search is given the whole game, the moves of both sides. The last list ends with f1c4,
    // since g8f6 is the answer to that very search.
    EXPECT_EQ(EngineLinesStarting("position").back(),
              "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4");
    // The space at the end of the prefix matters: without it "go movetime 100" would match as
    // well. The 10 comes from "st 0.01".
    EXPECT_EQ(EngineLinesStarting("go movetime 10 ").size(), 3u);
}

TEST_F(FakeEngineTest, RefusedMovesGetALineAndNoAnswer) {
    // The second e2e4 comes after Black's reply, when the pawn has already left e2, so the same
    // text is accepted once and refused once. Refused input is echoed with the escape character
    // written out as "\x1b", so it cannot act on the terminal.
    const TRunResult run =
        Run("e2e5\nhello\ne2e4\ne2e4\n\x1b[0m\nst 0\nhash x\nquit\n", "e7e5 first");
    EXPECT_EQ(run.Out,
              "Illegal move: e2e5\n"
              "Illegal move: hello (not a move in coordinate text such as e2e4)\n"
              "Black(1): e7e5 \x1b[0m\n"
              "Illegal move: e2e4\n"
              "Illegal move: \\x1b[0m (not a move in coordinate text such as e2e4)\n"
              "Invalid time: 0 (seconds a move above 0 and up to 3600, for example 3 or 0.05)\n"
              "Invalid hash size: x (for example 64m)\n");
    EXPECT_EQ(EngineLinesStarting("go ").size(), 1u) << "only the legal move reached the engine";
    EXPECT_EQ(run.Status, 0);
}

TEST_F(FakeEngineTest, OverlongLineIsRefusedAndTheGameGoesOn) {
    // The 5000 characters exceed the limit of 4096. One refusal and then a normal first move show
    // that the rest of the long line is dropped up to its newline, rather than read as further
    // commands.
    const TRunResult run = Run(std::string(5000, 'x') + "\ne2e4\nquit\n", "e7e5");
    EXPECT_EQ(run.Out, "Illegal move: a line of more than 4096 characters, ignored\n"
                       "Black(1): e7e5 \x1b[0m\n");
}

TEST_F(FakeEngineTest, MateByBlackEndsTheGameUntilNew) {
    // Black mates on move 2, so a2a3 is refused until "new" arrives. The numbering then starts
    // again at 1, while the fake engine's script simply goes on with its third answer, c7c5.
    const TRunResult run = Run("st 0.01\nf2f3\ng2g4\na2a3\nnew\ne2e4\nquit\n", "e7e5 d8h4 c7c5");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n"
                       "Black(2): d8h4 \x1b[0m\n"
                       "Checkmate: Black wins (0-1)\n"
                       "Illegal move: a2a3 (the game is over; \"new\" starts another)\n"
                       "Black(1): c7c5 \x1b[0m\n");
    // The moves of the finished game must not be carried into the new one.
    EXPECT_EQ(EngineLinesStarting("position").back(), "position startpos moves e2e4");
}

TEST_F(FakeEngineTest, MateByWhiteGetsNoAnnouncement) {
    // White's fourth move, h5f7, is mate. Three searches for four White moves show that the end is
    // recognised before the engine is asked again.
    const TRunResult run = Run("e2e4\nf1c4\nd1h5\nh5f7\nquit\n", "e7e5 b8c6 g8f6");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\nBlack(2): b8c6 \x1b[0m\nBlack(3): g8f6 \x1b[0m\n"
                       "Checkmate: White wins (1-0)\n");
    EXPECT_EQ(EngineLinesStarting("go ").size(), 3u) << "the engine is not asked after the mate";
}

TEST_F(FakeEngineTest, PromotionsBothWaysAreQueenPromotions) {
    // White's h-pawn takes on g7 and then on h8, Black's a-pawn takes on b2 and then on a1.
    // White's last move is sent as plain g7h8, and the position line below must carry it as g7h8q.
    const TRunResult run =
        Run("st 0.01\nh2h4\nh4h5\nh5h6\nh6g7\ng7h8\nquit\n", "a7a5 a5a4 a4a3 a3b2 b2a1q");
    EXPECT_EQ(run.Out, "Black(1): a7a5 \x1b[0m\nBlack(2): a5a4 \x1b[0m\nBlack(3): a4a3 \x1b[0m\n"
                       "Black(4): a3b2 \x1b[0m\nBlack(5): b2a1q \x1b[0m\n");
    const auto go = EngineLinesStarting("go ");
    ASSERT_EQ(go.size(), 5u);
    // The pawn on b2 can take the rook on a1 or the bishop on c1, and each capture is offered with
    // the queen letter.
    EXPECT_NE(go[4].find(" b2a1q"), std::string::npos);
    EXPECT_NE(go[4].find(" b2c1q"), std::string::npos);
    // The bare form " b2a1 " needs a space behind it to differ from "b2a1q". The space added to
    // the searched line lets the form be found even when it is the last move there.
    for (const char* under : {" b2a1n", " b2a1r", " b2a1b", " b2a1 "})
        EXPECT_EQ((go[4] + " ").find(under), std::string::npos) << under;
    EXPECT_EQ(EngineLinesStarting("position").back(),
              "position startpos moves h2h4 a7a5 h4h5 a5a4 h5h6 a4a3 h6g7 a3b2 g7h8q");
}

TEST_F(FakeEngineTest, SetBoardPlaysFromTheGivenPosition) {
    // The sixth field of the position, 40, becomes the number in the announcement. The second
    // setboard has only two fields, so it is refused.
    const TRunResult run =
        Run("setboard 6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 40\na7a8q\nsetboard 8/8 w\nquit\n");
    EXPECT_EQ(run.Out, "Black(40): b2b1q \x1b[0m\n"
                       "Illegal position: expected 4 to 6 fields, found 2\n");
    // A game from a given position is sent as "position fen" with the moves made since, in place
    // of "startpos".
    EXPECT_EQ(
        EngineLinesStarting("position"),
        std::vector<std::string>{"position fen 6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 40 moves a7a8q"});
    // No "st" was sent, so this is the bridge's own default of 3000 ms for a move.
    EXPECT_EQ(EngineLinesStarting("go ").back(), "go movetime 3000 searchmoves b2b1q");
}

TEST_F(FakeEngineTest, ABurstOfEngineOutputIsPassedOver) {
    // The answer b8a6 is the first move of the searchmoves list after e2e4.
    const TRunResult run = Run("e2e4\nquit\n", "noise");
    EXPECT_EQ(run.Out, "Black(1): b8a6 \x1b[0m\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
}

// What the engine writes to its standard error goes on while the game reads it; a game
// that does not read it (this test reads it only at the end) cannot hold the bridge.
TEST_F(FakeEngineTest, AFloodOnTheEnginesStandardErrorDoesNotHoldTheBridge) {
    const TRunResult run = Run("e2e4\nquit\n", "shout");
    EXPECT_EQ(run.Out, "Black(1): b8a6 \x1b[0m\n");
    EXPECT_EQ(run.Status, 0);
    // Some of the flood must get through, which shows that the engine's error output is passed on
    // at all.
    EXPECT_GT(run.Err.size(), 0u);
    EXPECT_LT(run.Err.size(), 1000000u) << "what the game's pipe did not take is dropped";
    // The text may hold nothing but the engine's own letters; a message of the bridge among them
    // would fail here.
    EXPECT_EQ(run.Err.find_first_not_of('e'), std::string::npos);
}

TEST_F(FakeEngineTest, AnEngineThatOverrunsItsTimeIsStopped) {
    // The engine answers only after "stop", and that late answer still counts as Black's move. The
    // short waits of RunQuickly keep the test from lasting as long as a real overrun.
    const TRunResult run = RunQuickly("st 0.01\ne2e4\nquit\n", "late");
    EXPECT_EQ(run.Out, "Black(1): b8a6 \x1b[0m\n");
    EXPECT_EQ(EngineLinesStarting("stop").size(), 1u);
    EXPECT_EQ(run.Status, 0) << run.Err;
}

// The message gives the whole wait: the move time, the margin and the time after "stop".
TEST_F(FakeEngineTest, ASilentEngineIsGivenUp) {
    const TRunResult run = RunQuickly("st 0.01\ne2e4\nquit\n", "silent");
    // The 10 is "st 0.01" in milliseconds. The other two terms are read from the same QuickTimes
    // that RunQuickly passes, so the expected message follows when those waits are changed.
    const int waited = 10 + QuickTimes().SearchMarginMs + QuickTimes().LastCallMs;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "crafty: the UCI chess engine failed: no answer \"bestmove\" within " +
                           std::to_string(waited) + " ms\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(EngineGone());
}

TEST_F(FakeEngineTest, EndsTheEngineOnQuitAndAtEndOfInput) {
    // The cases are quit with either line end, quit cut off by the end of input, no further input
    // at all, and a move without its newline. The output is left unchecked, as the cases differ
    // there.
    for (const std::string end : {"quit\n", "quit\r\n", "quit", "", "e2e4"}) {
        const TRunResult run = Run("new\n" + end, "e7e5");
        EXPECT_EQ(run.Status, 0) << end;
        EXPECT_EQ(run.Err, "") << end;
        EXPECT_EQ(EngineLines().back(), "quit") << end;
        EXPECT_TRUE(EngineGone()) << end;
        // Empties the log so that the next round's checks rest on its own run alone.
        FLog.Clear();
    }
}

TEST_F(FakeEngineTest, EndsTheEngineWhenTerminated) {
    TBridgeProcess bridge;
    bridge.Start(Env("e7e5"));
    ASSERT_TRUE(bridge.Send("e2e4\n"));
    std::string line;
    // Waiting for the reply makes sure the engine is up and has answered before the signal is
    // sent.
    ASSERT_TRUE(bridge.ReadLine(line));
    EXPECT_EQ(line, "Black(1): e7e5 \x1b[0m");
    ASSERT_TRUE(bridge.Signal(SIGTERM));
    const TRunResult run = bridge.Finish();
    // The signal counts as an ordinary end: status 0, and the engine is told to quit.
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(EngineLines().back(), "quit");
    EXPECT_TRUE(EngineGone());
}

// A game that no longer reads what the bridge writes cannot hold it past a signal.
TEST_F(FakeEngineTest, EndsWhenTerminatedWhileTheGameDoesNotRead) {
    TBridgeProcess bridge;
    bridge.Start(Env("e7e5"));
    std::string lines;
    // Each refusal of "hello" is 65 bytes with its newline, so 3000 of them make 195000 bytes, far
    // more than the 64 KiB a Linux pipe holds by default.
    for (int i = 0; i < 3000; ++i) lines += "hello\n";
    ASSERT_TRUE(bridge.Send(lines)) << "the refusals fill the game's pipe first";
    // The first refusal shows the bridge running; the others then fill the pipe.
    std::string line;
    ASSERT_TRUE(bridge.ReadLine(line));
    // Gives the bridge time to fill the pipe, so that the signal meets it while its output is
    // stuck.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bridge.EndsWithin(std::chrono::milliseconds(0)));
    ASSERT_TRUE(bridge.Signal(SIGTERM));
    // This has to come before Finish, which collects the output: reading would empty the pipe and
    // free a bridge that was still held by it.
    EXPECT_TRUE(bridge.EndsWithin(std::chrono::seconds(5)));
    const TRunResult run = bridge.Finish();
    EXPECT_EQ(run.Status, 0);
    // The bound is 180000 bytes, below the 195000 of all the refusals together, so the check fails
    // if everything was written.
    EXPECT_LT(run.Out.size(), 3000u * 60) << "no more than the pipe held";
    EXPECT_TRUE(EngineGone());
}

TEST_F(FakeEngineTest, EngineFaultsEndTheBridgeWithAMessage) {
    struct TCase {
        std::string Moves;
        std::string Error;
    };
    // After e2e4, e7e4 is no pawn move at all, and e1e2 would be legal for White but it is Black's
    // turn. Both are refused because they are not in the list sent with the search.
    const TCase cases[] = {
        {"die", "crafty: the UCI chess engine failed: the engine ended\n"},
        {"e7e4",
         "crafty: the UCI chess engine failed: it answered e7e4, a move it was not offered\n"},
        {"e1e2",
         "crafty: the UCI chess engine failed: it answered e1e2, a move it was not offered\n"},
        {"(none)", "crafty: the UCI chess engine failed: the engine found no move\n"},
        // The engine's last words go on as it wrote them, and with its end.
        {"oom", "Failed to allocate 64MB for transposition table.\n"
                "crafty: the UCI chess engine failed: the engine ended, its last words: "
                "\"Failed to allocate 64MB for transposition table.\"\n"},
        {"noload", "crafty: the UCI chess engine failed: the engine ended, its last words: "
                   "\"ERROR: The network file nn.nnue was not loaded successfully. / ERROR: The "
                   "engine will be terminated now.\"\n"},
    };
    for (const TCase& c : cases) {
        // The d2d4 behind the first move must go unanswered: the fault ends the bridge at once,
        // with nothing on the output.
        const TRunResult run = Run("e2e4\nd2d4\nquit\n", c.Moves);
        EXPECT_EQ(run.Out, "") << c.Moves;
        EXPECT_EQ(run.Err, c.Error) << c.Moves;
        EXPECT_EQ(run.Status, 1) << c.Moves;
        EXPECT_TRUE(EngineGone()) << c.Moves;
        FLog.Clear();
    }
}

// Each answer is matched to its own search: a second bestmove for one search, or one for a
// search already answered after "stop", is passed over rather than taken for the next
// search's answer (a7a6 then, a move the engine was not offered).
TEST_F(FakeEngineTest, AnExtraOrStaleBestMoveIsPassedOver) {
    // With "twice" the move a7a6 is played and then repeated; with "overrun" b8a6 is played after
    // "stop" and a7a6 follows too late. In the second search a7a6 is illegal either way, as the
    // pawn has left a7 or the knight stands on a6. Taking it would therefore end the bridge with a
    // fault.
    for (const std::string first : {"twice:a7a6", "overrun:a7a6"}) {
        const TRunResult run = RunQuickly("st 0.01\ne2e4\nd2d4\nquit\n", first + " e7e6");
        const std::string reply = first[0] == 't' ? "a7a6" : "b8a6";
        EXPECT_EQ(run.Out, "Black(1): " + reply + " \x1b[0m\nBlack(2): e7e6 \x1b[0m\n") << first;
        EXPECT_EQ(run.Err, "") << first;
        EXPECT_EQ(run.Status, 0) << first;
        EXPECT_TRUE(EngineGone()) << first;
        FLog.Clear();
    }
}

// A mark of a bridge that is not this one's engine's (a stale value from the user's
// environment, a process that is gone or no bridge) does not stop the bridge.
TEST_F(FakeEngineTest, AStaleBridgeMarkDoesNotStopTheBridge) {
    // The test's own process number belongs to a process that is certainly alive but is no bridge,
    // so being alive is not enough to make a mark count.
    const std::string self = std::to_string(getpid());
    const std::vector<std::string> marks[] = {
        {"CHESSTERVIX_BRIDGE=1"},
        {"CHESSTERVIX_BRIDGE=1", "CHESSTERVIX_SPAWNED_BY=1"},
        {"CHESSTERVIX_BRIDGE=" + self, "CHESSTERVIX_SPAWNED_BY=" + self},
        {"CHESSTERVIX_BRIDGE=2147483646", "CHESSTERVIX_SPAWNED_BY=2147483646"},
        {"CHESSTERVIX_BRIDGE=bridge"},
    };
    for (const std::vector<std::string>& mark : marks) {
        std::vector<std::string> env = Env("e7e5");
        env.insert(env.end(), mark.begin(), mark.end());
        const TRunResult run = RunBridge("e2e4\nquit\n", env);
        EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n") << mark.back();
        EXPECT_EQ(run.Err, "") << mark.back();
        EXPECT_EQ(run.Status, 0) << mark.back();
        FLog.Clear();
    }
}

TEST_F(FakeEngineTest, TheEnginesChildrenEndWithIt) {
    std::vector<std::string> env = Env("e7e5");
    env.push_back("FAKE_UCI_CHILD=1");
    // The engine is ended once by quit and once by the end of input, and its child must go in both
    // cases.
    for (const std::string end : {"e2e4\nquit\n", "e2e4\n"}) {
        const TRunResult run = RunBridge(end, env);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Without a logged child, EngineGone would hold even though no child had been started.
        ASSERT_EQ(EngineLinesStarting("child ").size(), 1u);
        EXPECT_TRUE(EngineGone()) << "the engine's sleeping child outlived it";
        FLog.Clear();
    }
}

// Options the engine offers reach it in its own spelling, whatever the case in the file,
// with values it takes; others are left out with a note for the user, written before the
// game's first line is read, and the game goes on.
TEST_F(FakeEngineTest, OptionsOfTheSettingsFileReachTheEngine) {
    const std::string config = FScratch.Path() + "/config";
    std::filesystem::create_directories(config + "/chesstervix");
    // Sent lists the setoption lines expected in the engine's log, and Notes is the exact error
    // text. In the last case 99 is above the limit of 20 and is left out, while 0, the lowest
    // value allowed, goes through.
    const struct {
        std::string Options;
        std::vector<std::string> Sent;
        std::string Notes;
    } cases[] = {
        {"option.skill LEVEL = 3\noption.UCI_Elo = 1350\n",
         {"setoption name Skill Level value 3"},
         "crafty: note: the engine has no option \"UCI_Elo\", left out\n"},
        {"option.Skill Level = abc\n",
         {},
         "crafty: note: the option \"Skill Level\" takes a whole number from 0 to 20, not "
         "\"abc\", left out\n"},
        {"option.Skill Level = 99\noption.Skill Level = 0\noption.Skil Level = 1\n",
         {"setoption name Skill Level value 0"},
         "crafty: note: the option \"Skill Level\" takes a whole number from 0 to 20, not "
         "\"99\", left out\n"
         "crafty: note: the engine has no option \"Skil Level\", left out\n"},
    };
    for (const auto& c : cases) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the bridge starts and reads it.
        std::ofstream(config + "/chesstervix/engine.conf")
            << "# the fake engine as the user's own\n"
            << "command = '" FAKE_UCI_PATH "'\n"
            << c.Options;
        // The process is driven by hand here, since the notes must be read before any input is
        // sent.
        TBridgeProcess bridge;
        bridge.Start({"XDG_CONFIG_HOME=" + config, "FAKE_UCI_LOG=" + FLog.Path()});
        // The notes come before the game has said anything.
        EXPECT_EQ(bridge.ReadError(c.Notes.size()), c.Notes) << c.Options;
        ASSERT_TRUE(bridge.Send("e2e4\nquit\n"));
        const TRunResult run = bridge.Finish();
        // Finish reports the whole error text, including what ReadError has already taken, so an
        // additional note written later would show up here.
        EXPECT_EQ(run.Err, c.Notes) << c.Options;
        EXPECT_EQ(run.Out, "Black(1): b8a6 \x1b[0m\n") << c.Options;
        EXPECT_EQ(run.Status, 0) << c.Options;
        EXPECT_EQ(EngineLinesStarting("setoption"), c.Sent) << c.Options;
        EXPECT_TRUE(EngineGone()) << c.Options;
        FLog.Clear();
    }
}

TEST_F(FakeEngineTest, ProtocolIsFoundOutUnlessGiven) {
    // An empty value counts as no protocol given, and the name is accepted in capitals too.
    for (const char* protocol : {"", "uci", "UCI"}) {
        const TRunResult run =
            RunBridge("e2e4\nquit\n", {"CHESSTERVIX_ENGINE=" FAKE_UCI_PATH,
                                       std::string("CHESSTERVIX_ENGINE_PROTOCOL=") + protocol,
                                       "FAKE_UCI_LOG=" + FLog.Path(), "FAKE_UCI_MOVES=e7e5"});
        EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n") << protocol;
        EXPECT_EQ(run.Status, 0) << protocol << ": " << run.Err;
        // Finding out starts the engine once more.
        EXPECT_EQ(EngineLinesStarting("pid ").size(), *protocol == '\0' ? 2u : 1u) << protocol;
        EXPECT_TRUE(EngineGone()) << protocol;
        FLog.Clear();
    }
}

// A known engine named by the user starts as the automatic search starts it, whoever
// names it: gnuchess as a UCI engine with --uci, started once, without finding out.
TEST_F(FakeEngineTest, AKnownEngineStartsTheSameWayWhoeverNamesIt) {
    const std::string bin = FScratch.Path() + "/bin";
    std::filesystem::create_directory(bin);
    // The link gives the fake engine a known name; the bridge goes by that name when it adds
    // --uci.
    std::filesystem::create_symlink(FAKE_UCI_PATH, bin + "/gnuchess");
    const std::string config = FScratch.Path() + "/config";
    std::filesystem::create_directories(config + "/chesstervix");
    std::ofstream(config + "/chesstervix/engine.conf") << "command = gnuchess\n";
    // The scratch folder comes first, so the link is found before a gnuchess that may be
    // installed.
    const std::string path = "PATH=" + bin + ":" + std::getenv("PATH");
    const std::vector<std::string> namings[] = {
        {"CHESSTERVIX_ENGINE=gnuchess", path},
        {"CHESS_UCI_ENGINE=" + bin + "/gnuchess"},
        {"XDG_CONFIG_HOME=" + config, path},
    };
    // Each naming is copied, because the log and the moves are added to it below.
    for (std::vector<std::string> env : namings) {
        const std::string naming = env.front();
        env.push_back("FAKE_UCI_LOG=" + FLog.Path());
        env.push_back("FAKE_UCI_MOVES=e7e5");
        const TRunResult run = RunBridge("e2e4\nquit\n", env);
        EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n") << naming;
        EXPECT_EQ(run.Err, "") << naming;
        // Exactly one "args" line shows both the added option and that the engine was started only
        // once.
        EXPECT_EQ(EngineLinesStarting("args "), std::vector<std::string>{"args --uci"}) << naming;
        EXPECT_TRUE(EngineGone()) << naming;
        FLog.Clear();
    }
}

TEST_F(FakeEngineTest, ABadSettingsFileIsAClearError) {
    const std::string config = FScratch.Path() + "/config";
    std::filesystem::create_directories(config + "/chesstervix");
    std::ofstream(config + "/chesstervix/engine.conf") << "command = x\nprotocol = cecp\n";
    const TRunResult run = RunBridge("e2e4\nquit\n", {"XDG_CONFIG_HOME=" + config});
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "crafty: " + config +
                           "/chesstervix/engine.conf: line 2: the protocol is uci or xboard\n");
    EXPECT_EQ(run.Status, 2);
}

// A settings file that is too long, or no plain file at all (a device that never ends, a
// folder, a link that leads nowhere), is refused at once without being read whole, and
// no engine plays in its place.
TEST_F(FakeEngineTest, AnOversizedOrUnusualSettingsFileIsRefused) {
    const std::string config = FScratch.Path() + "/config";
    const std::string file = config + "/chesstervix/engine.conf";
    // Each file is made by a function, because the folder is wiped and built anew for each case.
    // The long file is 65536 '#' characters, a single comment line, so only its length can be the
    // reason. Link targets are relative to the link's folder, so "engine.conf" points to itself.
    const struct {
        std::function<void()> Make;
        std::string Why;
    } cases[] = {
        {[&] { std::ofstream(file) << std::string(1 << 16, '#'); }, " (too long)"},
        {[&] { std::filesystem::create_symlink("/dev/zero", file); }, " (not a plain file)"},
        {[&] { std::filesystem::create_directory(file); }, " (not a plain file)"},
        {[&] { std::filesystem::create_symlink("gone.conf", file); },
         " (a link to a missing file)"},
        {[&] { std::filesystem::create_symlink("engine.conf", file); }, " (a loop of links)"},
    };
    for (const auto& c : cases) {
        // remove_all deletes a link itself and not what it points to, so /dev/zero is left alone.
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(config + "/chesstervix");
        c.Make();
        const TRunResult run = RunBridge("e2e4\nquit\n", {"XDG_CONFIG_HOME=" + config});
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "crafty: cannot read " + file + c.Why + "\n");
        EXPECT_EQ(run.Status, 2);
    }
}

TEST(NoEngine, ExitsWithAClearMessage) {
    struct TCase {
        std::vector<std::string> Env;
        std::string Error;
    };
    // /nonexistent/engine cannot be started at all, while /bin/true starts and ends without a
    // word. The message depends on how the engine was named: CHESS_UCI_ENGINE expects UCI,
    // CHESSTERVIX_ENGINE tries both protocols unless one is given.
    const TCase cases[] = {
        {{"CHESS_UCI_ENGINE=/nonexistent/engine"},
         "crafty: cannot start the UCI chess engine /nonexistent/engine: No such file or "
         "directory\n"},
        {{"CHESS_UCI_ENGINE=/bin/true"},
         "crafty: cannot start the UCI chess engine /bin/true: it does not speak UCI "
         "(the engine ended)\n"},
        {{"CHESSTERVIX_ENGINE=/bin/true"},
         "crafty: cannot start the chess engine /bin/true: it speaks neither UCI nor xboard "
         "protocol 2 (the engine ended)\n"},
        {{"CHESSTERVIX_ENGINE=/bin/true", "CHESSTERVIX_ENGINE_PROTOCOL=xboard"},
         "crafty: cannot start the xboard chess engine /bin/true: it does not speak xboard "
         "protocol 2 (the engine ended)\n"},
        {{"CHESSTERVIX_ENGINE=no-such-engine --fast"},
         "crafty: cannot start the chess engine no-such-engine --fast: No such file or "
         "directory\n"},
        {{"CHESSTERVIX_ENGINE=engine 'unclosed"},
         "crafty: CHESSTERVIX_ENGINE: the command line has an unclosed '\n"},
    };
    for (const TCase& c : cases) {
        const TRunResult run = RunBridge("new\ne2e4\nquit\n", c.Env);
        EXPECT_EQ(run.Out, "") << c.Env[0];
        EXPECT_EQ(run.Err, c.Error) << c.Env[0];
        EXPECT_EQ(run.Status, 2) << c.Env[0];
    }
}

} // namespace
