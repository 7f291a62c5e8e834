// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChessThinker.h"
#include "ChessThinker2.h"
#include "OpponentPositions.h"
#include "ReferenceThinker.h"

namespace {

const TChessMove Untouched{7, 7, 7, 7, 7};

struct TOutcome {
    TChessMove Move = Untouched;
    TRootChoice Choice;
    std::uint32_t SeedAfter = 0;
    std::int32_t CutOff = 0;
};

template <class Thinker>
TOutcome Choose(const TChessPosition& P, std::uint32_t Seed, int MaxDepth = 3) {
    Thinker thinker;
    thinker.Position.Assign(P);
    thinker.MaxDepth = MaxDepth;
    TOutcome out;
    RandSeed = Seed;
    thinker.ChooseMove(out.Move);
    out.SeedAfter = RandSeed;
    out.Choice = thinker.LastChoice;
    out.CutOff = thinker.CutOff;
    EXPECT_EQ(thinker.Position, P) << "the position must be left as it was";
    return out;
}

void ExpectSameChoice(const TOutcome& Fast, const TOutcome& Slow) {
    EXPECT_EQ(Fast.Move, Slow.Move);
    EXPECT_EQ(Fast.Choice.Count, Slow.Choice.Count);
    EXPECT_EQ(Fast.Choice.Best, Slow.Choice.Best);
    EXPECT_EQ(Fast.Choice.Second, Slow.Choice.Second);
    EXPECT_EQ(Fast.Choice.BestIndex, Slow.Choice.BestIndex);
    EXPECT_EQ(Fast.Choice.SecondIndex, Slow.Choice.SecondIndex);
    EXPECT_EQ(Fast.Choice.BestMove, Slow.Choice.BestMove);
    EXPECT_EQ(Fast.Choice.SecondMove, Slow.Choice.SecondMove);
    EXPECT_EQ(Fast.Choice.Drawn, Slow.Choice.Drawn);
    EXPECT_EQ(Fast.SeedAfter, Slow.SeedAfter);
    EXPECT_EQ(Fast.CutOff, Slow.CutOff);
}

// The sanitizer build runs about ten times slower: it compares every third
// position of the large sets, the normal build all of them.
#ifdef CHESS_SANITIZED_BUILD
constexpr std::size_t Stride = 3;
#else
constexpr std::size_t Stride = 1;
#endif

std::vector<TNamedPosition> Thinned(const std::vector<TNamedPosition>& All) {
    std::vector<TNamedPosition> some;
    for (std::size_t i = 0; i < All.size(); i += Stride) some.push_back(All[i]);
    return some;
}

// The seeds vary so that draws above and below 50 both occur along a suite.
std::uint32_t SeedFor(std::size_t I) {
    return std::uint32_t(I * 2654435761u);
}

void CompareOn(const std::vector<TNamedPosition>& Positions, int MaxDepth = 3) {
    int drawn = 0, swapped = 0;
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        SCOPED_TRACE(Positions[i].Name);
        const TOutcome slow =
            Choose<TReferenceThinker>(Positions[i].Position, SeedFor(i), MaxDepth);
        const TOutcome fast = Choose<TChessThinker2>(Positions[i].Position, SeedFor(i), MaxDepth);
        ExpectSameChoice(fast, slow);
        drawn += slow.Choice.Drawn;
        swapped += slow.Choice.Drawn && !(slow.Move == slow.Choice.BestMove);
    }
    // The comparison means something only when both outcomes of a draw occur.
    if (Positions.size() >= 100) {
        EXPECT_GT(drawn, 10);
        EXPECT_GT(swapped, 3);
    }
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnTheSuiteFromRealPlay) {
    CompareOn(Thinned(SuitePositions()));
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnSpecialPositions) {
    CompareOn(SpecialPositions());
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchWithoutOrWithTwoKings) {
    CompareOn(OddPositions());
    CompareOn(OddPositions(), 2);
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnRandomGames) {
    CompareOn(Thinned(RandomGamePositions(3, 100, 2026)));
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchAtOtherDepths) {
    std::vector<TNamedPosition> some = SpecialPositions();
    const std::vector<TNamedPosition> suite = SuitePositions();
    for (std::size_t i = 0; i < suite.size(); i += 40) some.push_back(suite[i]);
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        CompareOn(some, depth);
    }
    CompareOn({some[0], some[6], some[9]}, 4);
}

TEST(ChessThinker2, LevelScoresAgreeWithTheStepByStepSearch) {
    const std::vector<TNamedPosition> suite = SuitePositions();
    for (std::size_t i = 0; i < suite.size(); i += 25) {
        SCOPED_TRACE(suite[i].Name);
        TReferenceThinker slow;
        TChessThinker2 fast;
        slow.Position.Assign(suite[i].Position);
        fast.Position.Assign(suite[i].Position);
        for (int depth : {2, 3}) {
            EXPECT_EQ(fast.MinScore(depth), slow.MinScore(depth)) << depth;
            EXPECT_EQ(fast.MaxScore(depth), slow.MaxScore(depth)) << depth;
        }
        EXPECT_EQ(fast.MaxScore(1), slow.MaxScore(1));
        // Below CutOff, MinScore (1) returns the partial minimum at which it stopped.
        slow.CutOff = fast.CutOff = -Search::Infinity;
        const std::int32_t exact = slow.MinScore(1);
        EXPECT_EQ(fast.MinScore(1), exact);
        for (std::int32_t cut : {exact, exact + 1, exact - 1, exact + 100, exact + 1000}) {
            slow.CutOff = fast.CutOff = cut;
            EXPECT_EQ(fast.MinScore(1), slow.MinScore(1)) << "CutOff " << cut;
        }
        EXPECT_EQ(fast.Position, suite[i].Position);
    }
}

// Black's long castling over a B8 attacked by the bishop is a legal reply and the
// best one; without the castling right the reply level scores differently.
TEST(ChessThinker2, ReplyLevelAllowsLongCastlingOverAnAttackedB) {
    const TChessPosition p = FromFen("r3k3/8/8/8/8/8/7B/4K3 w q - 0 1");
    TChessPosition noRight = p;
    noRight.CastlingRights[2] = 0;
    std::int32_t scores[2];
    for (int i = 0; i < 2; ++i) {
        TReferenceThinker slow;
        TChessThinker2 fast;
        slow.Position.Assign(i == 0 ? p : noRight);
        fast.Position.Assign(i == 0 ? p : noRight);
        slow.CutOff = fast.CutOff = -Search::Infinity;
        scores[i] = slow.MinScore(1);
        EXPECT_EQ(fast.MinScore(1), scores[i]);
    }
    EXPECT_LT(scores[0], scores[1]);
}

// A level asked below MaxDepth returns Evaluate instead of recursing without end.
TEST(ChessThinker2, LevelsPastMaxDepthReturnEvaluate) {
    TChessThinker2 thinker;
    thinker.Position.Assign(
        FromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"));
    const std::int32_t evaluate = thinker.Position.Evaluate();
    EXPECT_EQ(thinker.MinScore(4), evaluate);
    EXPECT_EQ(thinker.MaxScore(9), evaluate);
    // With MaxDepth 0 every root move is scored by Evaluate after it.
    TChessThinker rules;
    rules.Position.Assign(thinker.Position);
    rules.LegalMoves();
    std::int32_t best = -Search::Infinity;
    for (const TChessMove& m : rules.Moves) {
        TChessPosition after = thinker.Position;
        after.MakeMove(m);
        best = std::max(best, after.Evaluate());
    }
    thinker.MaxDepth = 0;
    TChessMove move = Untouched;
    thinker.ChooseMove(move);
    EXPECT_EQ(thinker.LastChoice.Count, 27);
    EXPECT_EQ(thinker.LastChoice.Best, best);
    EXPECT_NE(move, Untouched);
}

// The state before a fresh program's sixth draw, which is 67.
constexpr std::uint32_t BeforeSixthDraw = 1172187917u;

// Both searches, so that the step-by-step one is held to the known figures too.
template <class Thinker> void ExpectReplyToE2E4() {
    const TChessPosition p = FromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const TOutcome first = Choose<Thinker>(p, 0);
    EXPECT_EQ(first.Choice.BestMove, (TChessMove{4, 1, 4, 3, 0}));
    EXPECT_EQ(first.Choice.Best, 6);
    EXPECT_EQ(first.Choice.SecondMove, (TChessMove{1, 0, 2, 2, 0}));
    EXPECT_EQ(first.Choice.Second, 0);
    EXPECT_TRUE(first.Choice.Drawn);
    EXPECT_EQ(first.SeedAfter, 1u);
    EXPECT_EQ(TChessPosition::MoveToText(TChessPosition::MirrorMove(first.Move)), "E7-E5");
    // The fifth draw of a fresh program is 27 and the sixth 67: above 50 the runner-up plays.
    RandSeed = 0;
    for (int i = 0; i < 5; ++i) Random(100);
    EXPECT_EQ(RandSeed, BeforeSixthDraw);
    const TOutcome sixth = Choose<Thinker>(p, RandSeed);
    EXPECT_EQ(TChessPosition::MoveToText(TChessPosition::MirrorMove(sixth.Move)), "B8-C6");
}

TEST(ChessThinker2, RepliesToE2E4WithE7E5OnTheFirstDraw) {
    ExpectReplyToE2E4<TChessThinker2>();
    ExpectReplyToE2E4<TReferenceThinker>();
}

// Two mates in one, then two stalemates in one (which score the same): the
// earlier move is Best, the later ties it as Second, and the draw decides.
template <class Thinker> void ExpectTieDrawnBetweenTwoEnds() {
    struct TCase {
        const char* Fen;
        const char* Best;
        const char* Second;
    };
    const TCase cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/RR4K1 w - - 0 1", "A1-A8", "B1-B8"},
        {"k7/2K5/8/8/8/4B3/8/8 w - - 0 1", "E3-F2", "E3-G1"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Fen);
        for (std::uint32_t seed : {0u, BeforeSixthDraw}) {
            const TOutcome out = Choose<Thinker>(FromFen(test.Fen), seed);
            EXPECT_EQ(TChessPosition::MoveToText(out.Choice.BestMove), test.Best);
            EXPECT_EQ(TChessPosition::MoveToText(out.Choice.SecondMove), test.Second);
            EXPECT_EQ(out.Choice.Best, Search::Infinity);
            EXPECT_EQ(out.Choice.Second, Search::Infinity);
            EXPECT_TRUE(out.Choice.Drawn);
            EXPECT_EQ(TChessPosition::MoveToText(out.Move), seed == 0 ? test.Best : test.Second);
        }
    }
}

TEST(ChessThinker2, OfTwoEqualBestMovesTheDrawMayTakeTheLater) {
    ExpectTieDrawnBetweenTwoEnds<TChessThinker2>();
    ExpectTieDrawnBetweenTwoEnds<TReferenceThinker>();
}

// The sentinels: colour 0 mated or stalemated has no reply (Infinity); colour 1
// without a piece has no move (-Infinity). Their value is the program's 999999.
static_assert(Search::Infinity == 999999);

template <class Thinker> void ExpectSentinelScores() {
    struct TCase {
        const char* Fen;
        bool KingRemoved; // colour 1's king on A1 taken off
        int Depth;
        bool Min;
        std::int32_t Score;
    };
    const TCase cases[] = {
        {"6Qk/5K2/8/8/8/8/8/8 w - - 0 1", false, 1, true, Search::Infinity},  // mated
        {"7k/5K2/6Q1/8/8/8/8/8 w - - 0 1", false, 1, true, Search::Infinity}, // stalemated
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", true, 2, false, -Search::Infinity},   // nothing to move
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", true, 1, true, -Search::Infinity},    // nor after any reply
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Fen);
        Thinker thinker;
        thinker.Position.Assign(FromFen(test.Fen));
        if (test.KingRemoved) thinker.Position.ClearSquare(TPoint{0, 0});
        thinker.CutOff = -Search::Infinity;
        const TChessPosition before = thinker.Position;
        EXPECT_EQ(test.Min ? thinker.MinScore(test.Depth) : thinker.MaxScore(test.Depth),
                  test.Score);
        EXPECT_EQ(thinker.Position, before);
    }
}

TEST(ChessThinker2, LevelsWithoutMovesScoreTheSentinels) {
    ExpectSentinelScores<TChessThinker2>();
    ExpectSentinelScores<TReferenceThinker>();
}

TEST(ChessThinker2, LeavesTheResultAloneWithoutALegalMove) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}) {
        const TOutcome out = Choose<TChessThinker2>(FromFen(fen), 5);
        EXPECT_EQ(out.Move, Untouched) << fen;
        EXPECT_EQ(out.SeedAfter, 5u) << "no number may be drawn";
        EXPECT_EQ(out.Choice.Count, 0);
    }
}

TEST(ChessThinker2, PlaysTheOnlyLegalMove) {
    const TOutcome out = Choose<TChessThinker2>(FromFen("k7/8/8/8/8/8/1r6/K7 w - - 0 1"), 0);
    EXPECT_EQ(out.Move, (TChessMove{0, 0, 1, 1, 1}));
    EXPECT_EQ(out.Choice.BestMove, out.Choice.SecondMove);
    EXPECT_EQ(out.Choice.Second, -Search::Infinity);
    EXPECT_FALSE(out.Choice.Drawn);
}

TEST(ChessThinker2, MatesWhenItCan) {
    const TOutcome out = Choose<TChessThinker2>(FromFen("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"), 0);
    EXPECT_EQ(TChessPosition::MoveToText(out.Move), "A1-A8");
    EXPECT_EQ(out.Choice.Best, Search::Infinity);
}

// Positions of the suite whose two best replies are 50 and 48 apart.
TEST(ChessThinker2, DrawsOnlyWhenTheTwoBestAreLessThanFiftyApart) {
    struct TCase {
        const char* Fen;
        std::int32_t Gap;
    };
    const TCase cases[] = {
        {"2k4r/ppp2pp1/4n2r/1P2p1b1/2N5/P2nPQPb/1B3P2/R1R3K1 b - - 1 22", 50},
        {"8/p2p3p/1p2k3/3b3P/1P2q1P1/P2pB2K/5QP1/8 w - - 3 38", 48},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Fen);
        const TChessPosition p = FromFen(test.Fen);
        const bool draws = test.Gap < 50;
        // A first draw of 0 keeps the best move; a draw of 67 (the sixth) takes the runner-up.
        for (std::uint32_t seed : {0u, 1172187917u}) {
            const TOutcome out = Choose<TChessThinker2>(p, seed);
            EXPECT_EQ(out.Choice.Best - out.Choice.Second, test.Gap);
            EXPECT_EQ(out.Choice.Drawn, draws);
            EXPECT_EQ(out.SeedAfter, draws ? seed * 134775813u + 1u : seed);
            const bool runnerUp = draws && seed != 0;
            EXPECT_EQ(out.Move, runnerUp ? out.Choice.SecondMove : out.Choice.BestMove);
        }
    }
}

} // namespace
