// SPDX-License-Identifier: GPL-3.0-or-later
// The crafty program against a scripted xboard engine: the protocol 2 conversation,
// the checks of every answer, under-promotions, refusals, resignations and silence.
#include <gtest/gtest.h>

#include <algorithm>

#include "BridgeProcess.h"

namespace {

// The lines end in \r\n, and the first test sends them ahead of its moves. What the engine then
// logs differs from them: "st 0.05" arrives as "st 1", because the engine's clock takes whole
// seconds, and "hash 64m" leaves no trace because that test's features do not offer memory.
const std::string DriverSetUp =
    "log off\r\nhash 64m\r\negtb\r\nst 0.05\r\nponder off\r\nalarm off\r\n"
    "draw nooffer\r\noutput long\r\nnew\r\n";

// The moves that bring a white pawn to h8 while a black one reaches b2.
const std::string PawnRace = "h2h4\nh4h5\nh5h6\nh6g7\ng7h8q\n";
// Four answers for the first four white moves: h2h4 a7a5, h4h5 a5a4, h5h6 a4a3, h6g7 a3b2. The
// trailing space lets a test append the answer to g7h8q, so keep it.
const std::string PawnRaceAnswers = "a7a5 a5a4 a4a3 a3b2 ";

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and log. A
// test that runs the bridge more than once shares one log between the runs and has to clear it in
// between.
class FakeXboardTest : public ::testing::Test {
  protected:
    // Runs the bridge on Input with the fake engine answering Moves after Features.
    TRunResult Run(const std::string& Input, const std::string& Moves,
                   const std::string& Features = "setboard=1 ping=1 done=1") {
        return RunBridge(Input, Env(Moves, Features));
    }

    // As Run, with the bridge's core in process and short waits.
    TRunResult RunQuickly(const std::string& Input, const std::string& Moves,
                          const std::string& Features = "setboard=1 ping=1 done=1") {
        // The tests that expect a timeout compute the expected milliseconds from the same
        // QuickTimes(), so a change of the waits does not break their messages.
        return RunBridgeInProcess(Input, Env(Moves, Features), QuickTimes());
    }

    // Builds the environment as NAME=value texts. FAKE_XBOARD_PATH is joined to the literal before
    // it by the preprocessor's adjacent strings, so it must stay a string literal. The protocol is
    // stated here; a test of the protocol search, or one that needs other variables, has to write
    // its own list.
    std::vector<std::string> Env(const std::string& Moves, const std::string& Features) const {
        return {"CHESSTERVIX_ENGINE=" FAKE_XBOARD_PATH, "CHESSTERVIX_ENGINE_PROTOCOL=xboard",
                "FAKE_XBOARD_LOG=" + FLog.Path(), "FAKE_XBOARD_MOVES=" + Moves,
                "FAKE_XBOARD_FEATURES=" + Features};
    }

    // The lines the engine read from the first that starts with From.
    std::vector<std::string> LinesFrom(const std::string& From) const {
        const std::vector<std::string> lines = FLog.Lines();
        // rfind with position 0 can match at the start of the line and nowhere else, so a From in
        // the middle of a line does not count.
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& Line) {
            return Line.rfind(From, 0) == 0;
        });
        // When no line matches, first equals end and the result is empty, so the comparison in the
        // test fails and prints the difference.
        return std::vector<std::string>(first, lines.end());
    }

    TScratchDir FScratch;
    // FLog's path is made from FScratch, and members are constructed in the order of declaration,
    // so FScratch must stay above it.
    TEngineLog FLog{FScratch.Path() + "/engine.log"};
};

// Compares the whole log, so an extra, missing or reordered command fails here. The engine is
// given the moves alone, without "go", since it already plays Black after "new".
TEST_F(FakeXboardTest, GreetsSetsUpAndPassesTheMoves) {
    const TRunResult run = Run(DriverSetUp + "e2e4\r\ng1f3\r\nquit\r\n", "e7e5 b8c6");
    // The escape sequence after the move is the terminal's attribute reset, and it is part of the
    // bridge's output that must match byte for byte.
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\nBlack(2): b8c6 \x1b[0m\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
    // The process number differs from run to run, so the expected first line is built from the
    // logged one: substr(4) drops "pid " and keeps the digits. The myname and option features come
    // from the fake engine itself, as the feature text passed to it names neither.
    EXPECT_EQ(FLog.Lines(), (std::vector<std::string>{
                                "pid " + FLog.LinesStarting("pid ")[0].substr(4),
                                "args ",
                                "xboard",
                                "protover 2",
                                "accepted myname",
                                "accepted option",
                                "accepted setboard",
                                "accepted ping",
                                "accepted done",
                                "new",
                                "easy",
                                "nopost",
                                "new",
                                "easy",
                                "nopost",
                                "ping 1",
                                "ping 2",
                                "st 1",
                                "e2e4",
                                "ping 3",
                                "g1f3",
                                "quit",
                            }));
    EXPECT_TRUE(FLog.AllGone());
}

TEST_F(FakeXboardTest, UsesUserMoveMemoryAndOptionsAsOfferedAndDeclinesAlgebraic) {
    // The feature text replaces the default one, so setboard and ping are not offered in this run.
    // "hash 32m" then becomes "memory 32", and the move gets the usermove prefix.
    const TRunResult run =
        Run("hash 32m\ne2e4\nquit\n", "e7e5", "usermove=1 memory=1 san=1 done=1");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(FLog.LinesStarting("rejected"), std::vector<std::string>{"rejected san"});
    EXPECT_EQ(FLog.LinesStarting("memory"), std::vector<std::string>{"memory 32"});
    EXPECT_EQ(FLog.LinesStarting("usermove"), std::vector<std::string>{"usermove e2e4"});
    EXPECT_TRUE(FLog.LinesStarting("ping").empty()) << "no ping without the feature";
}

// The engine answers b2b1n, the bridge plays b2b1q, and the two boards would differ from there on.
// The bridge therefore sends "force" and the position with the queen on b1. The next answer, b1b2,
// blocks the check from a1; a knight on b1 could not make that move, so it is accepted only if the
// queen stands there.
TEST_F(FakeXboardTest, AnUnderPromotionIsPlayedAsAQueenAndTheEngineGivenThePosition) {
    const TRunResult run =
        Run("setboard 6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 40\na7a8q\na8a1\nquit\n", "b2b1n b1b2");
    EXPECT_EQ(run.Out, "Black(40): b2b1q \x1b[0m\n"
                       "Black(41): b1b2 \x1b[0m\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Starting from the setboard line leaves the greeting out of the comparison. The second
    // position has White to move, a halfmove clock of 0 after the pawn move, and move number 41,
    // one above the 40 the user gave.
    EXPECT_EQ(LinesFrom("setboard 6Nk"),
              (std::vector<std::string>{"setboard 6Nk/P4K1p/7P/8/8/8/1p6/8 w - - 0 40", "ping 1",
                                        "ping 2", "st 3", "a7a8q", "go", "force",
                                        "setboard Q5Nk/5K1p/7P/8/8/8/8/1q6 w - - 0 41", "ping 3",
                                        "ping 4", "a8a1", "go", "quit"}));
}

TEST_F(FakeXboardTest, WithoutSetboardAnUnderPromotionEndsWithAClearError) {
    // The four earlier answers are played and printed as usual. The fifth, b2a1n, takes the rook
    // on a1 and promotes to a knight, which cannot be corrected without setboard.
    const TRunResult run = Run(PawnRace + "quit\n", PawnRaceAnswers + "b2a1n", "ping=1 done=1");
    // The refused move must not reach the user, in neither spelling, so the search is for the
    // squares without the piece letter.
    EXPECT_EQ(run.Out.find("b2a1"), std::string::npos);
    EXPECT_EQ(run.Err, "crafty: the xboard chess engine failed: it answered b2a1n, played here "
                       "as a queen promotion, and it cannot be given the position\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(FLog.AllGone());
}

TEST_F(FakeXboardTest, WithoutSetboardAPositionIsRefusedAndTheGameKept) {
    // The move g1f3 is legal in the game begun by e2e4 and its answer is numbered 2, which shows
    // that the refused position left the board and the move count as they were.
    const TRunResult run =
        Run("e2e4\nsetboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1\ng1f3\nquit\n", "e7e5 b8c6", "done=1");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n"
                       "Illegal position: the chess engine cannot be given a position\n"
                       "Black(2): b8c6 \x1b[0m\n");
    EXPECT_TRUE(FLog.LinesStarting("setboard").empty());
}

TEST_F(FakeXboardTest, AnswersThatCannotBePlayedEndTheEngineWithAClearError) {
    // The first three are moves the rules forbid: a pawn going three squares, a king stepping onto
    // its own pawn, and a legal knight move with a promotion letter added. The other words make
    // the fake engine refuse, resign, claim a draw or quit.
    const std::pair<const char*, const char*> cases[] = {
        {"e7e4", "it answered e7e4, which the rules do not allow"},
        {"e8e7", "it answered e8e7, which the rules do not allow"},
        {"b8c6q", "it answered b8c6q, which the rules do not allow"},
        {"illegal", "it refused the move e2e4 (Illegal move: e2e4)"},
        {"resign", "it resigned, and the game has no resignation (\"new\" starts another)"},
        {"draw", "it ended the game (1/2-1/2 {Draw by repetition}), which goes on here"},
        {"die", "the engine ended"},
    };
    for (const auto& [answer, error] : cases) {
        // The second move, d2d4, gets no answer either, since the bridge ends with the first
        // failure and status 1.
        const TRunResult run = Run("e2e4\nd2d4\nquit\n", answer);
        EXPECT_EQ(run.Out, "") << answer;
        EXPECT_EQ(run.Err, std::string("crafty: the xboard chess engine failed: ") + error + "\n");
        EXPECT_EQ(run.Status, 1) << answer;
        EXPECT_TRUE(FLog.AllGone()) << answer;
        // Without this the next case would find the lines and process numbers of this one in the
        // log.
        FLog.Clear();
    }
}

TEST_F(FakeXboardTest, AResultClaimedAfterTheLastMoveBelongsToThatGame) {
    // The moves f2f3 e7e5 g2g4 d8h4 are mate, and the engine's own claim of the result follows its
    // last move. Taken for the next game, that claim would end it, but e2e4 is answered with c7c5
    // as move 1.
    const TRunResult run = Run("f2f3\ng2g4\nnew\ne2e4\nquit\n", "e7e5 mates:d8h4 c7c5");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\nBlack(2): d8h4 \x1b[0m\n"
                       "Checkmate: Black wins (0-1)\nBlack(1): c7c5 \x1b[0m\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
}

// A second move for one move of the user belongs to that move, not to the next.
TEST_F(FakeXboardTest, AnExtraMoveIsPassedOver) {
    const TRunResult run = Run("e2e4\nd2d4\nquit\n", "twice:a7a6 e7e6");
    // If the repeated a7a6 were taken as the answer to d2d4, the second line could not be e7e6.
    EXPECT_EQ(run.Out, "Black(1): a7a6 \x1b[0m\nBlack(2): e7e6 \x1b[0m\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
}

TEST_F(FakeXboardTest, AResultClaimedWhileTheGameGoesOnEndsTheEngine) {
    // The claim comes with a legal first answer, so the move is still printed before the engine is
    // given up. The difference from a claim after mate is that the bridge's own rules see no end
    // of the game here.
    const TRunResult run = Run("e2e4\ng1f3\nquit\n", "draws:e7e5 b8c6");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(run.Err, "crafty: the xboard chess engine failed: it ended the game (1/2-1/2 {Draw "
                       "by repetition}), which goes on here\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(FLog.LinesStarting("g1f3").empty()) << "the move is not passed on";
}

// The engine's clock says whole seconds: the wait given up is a second, the margin and the
// time after the second urge.
TEST_F(FakeXboardTest, ASlowEngineIsUrgedAndASilentOneGivenUp) {
    TRunResult run = RunQuickly("st 0.01\ne2e4\nquit\n", "urged:e7e5");
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(FLog.LinesStarting("?").size(), 1u);
    // The count of "?" below must cover the silent run alone; the urged run has already logged
    // one.
    FLog.Clear();
    run = RunQuickly("st 0.01\ne2e4\nquit\n", "silent");
    // The 1000 is "st 0.01" raised to the engine's smallest whole second, in milliseconds.
    const int waited = 1000 + QuickTimes().SearchMarginMs + QuickTimes().LastCallMs;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "crafty: the xboard chess engine failed: no answer \"move\" within " +
                           std::to_string(waited) + " ms\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(FLog.LinesStarting("?").size(), 2u);
    EXPECT_TRUE(FLog.AllGone());
}

// Twenty thousand features, each answered while the engine writes on and reads nothing
// yet: the bridge takes the engine's output while its answers wait to go out.
TEST_F(FakeXboardTest, AFloodOfFeaturesIsAnsweredWithoutADeadlock) {
    // The environment is written out because the flood needs a variable that Env does not set.
    const TRunResult run = RunBridge(
        "e2e4\nquit\n",
        {"CHESSTERVIX_ENGINE=" FAKE_XBOARD_PATH, "CHESSTERVIX_ENGINE_PROTOCOL=xboard",
         "FAKE_XBOARD_LOG=" + FLog.Path(), "FAKE_XBOARD_MOVES=e7e5", "FAKE_XBOARD_FLOOD=20000"});
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Status, 0);
    // The 20000 of the flood and the one option that the fake engine also declares in the first
    // test.
    EXPECT_EQ(FLog.LinesStarting("accepted option").size(), 20001u);
    EXPECT_TRUE(FLog.AllGone());
}

TEST_F(FakeXboardTest, AProgramWithoutFeaturesIsNoXboardEngine) {
    // The feature text "none" keeps the engine from announcing anything, so the bridge waits for
    // StartMs and gives up. The status is 2, an engine that could not be started, while a failure
    // during a game gives 1.
    const TRunResult run = RunQuickly("e2e4\nquit\n", "e7e5", "none");
    EXPECT_EQ(run.Err, "crafty: cannot start the xboard chess engine " FAKE_XBOARD_PATH
                       ": it does not speak xboard protocol 2 (no features within " +
                           std::to_string(QuickTimes().StartMs) + " ms)\n");
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(FLog.AllGone());
}

TEST_F(FakeXboardTest, IsFoundOutAsXboardAndItsChildrenEndWithIt) {
    // CHESSTERVIX_ENGINE_PROTOCOL is left out, so the bridge has to find the protocol by itself.
    // It asks with "uci" first and still ends up playing through xboard.
    const TRunResult run = RunBridge(
        "e2e4\nquit\n", {"CHESSTERVIX_ENGINE=" FAKE_XBOARD_PATH, "FAKE_XBOARD_LOG=" + FLog.Path(),
                         "FAKE_XBOARD_MOVES=e7e5", "FAKE_XBOARD_CHILD=1"});
    EXPECT_EQ(run.Out, "Black(1): e7e5 \x1b[0m\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(FLog.LinesStarting("uci").size(), 1u) << "asked once whether it speaks UCI";
    EXPECT_EQ(FLog.LinesStarting("child ").size(), 2u);
    EXPECT_TRUE(FLog.AllGone()) << "a sleeping child outlived its engine";
}

} // namespace
