#include <string>
#include <vector>

#include <gtest/gtest.h>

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
TOutcome Choose(const TChessPosition& p, std::uint32_t Seed, int MaxDepth = 3) {
    Thinker thinker;
    thinker.Position.Assign(p);
    thinker.MaxDepth = MaxDepth;
    TOutcome out;
    RandSeed = Seed;
    thinker.ChooseMove(out.Move);
    out.SeedAfter = RandSeed;
    out.Choice = thinker.LastChoice;
    out.CutOff = thinker.CutOff;
    EXPECT_EQ(thinker.Position, p) << "the position must be left as it was";
    return out;
}

void ExpectSameChoice(const TOutcome& fast, const TOutcome& slow) {
    EXPECT_EQ(fast.Move, slow.Move);
    EXPECT_EQ(fast.Choice.Count, slow.Choice.Count);
    EXPECT_EQ(fast.Choice.Best, slow.Choice.Best);
    EXPECT_EQ(fast.Choice.Second, slow.Choice.Second);
    EXPECT_EQ(fast.Choice.BestIndex, slow.Choice.BestIndex);
    EXPECT_EQ(fast.Choice.SecondIndex, slow.Choice.SecondIndex);
    EXPECT_EQ(fast.Choice.BestMove, slow.Choice.BestMove);
    EXPECT_EQ(fast.Choice.SecondMove, slow.Choice.SecondMove);
    EXPECT_EQ(fast.Choice.Drawn, slow.Choice.Drawn);
    EXPECT_EQ(fast.SeedAfter, slow.SeedAfter);
    EXPECT_EQ(fast.CutOff, slow.CutOff);
}

// The seeds vary so that draws above and below 50 both occur along a suite.
std::uint32_t SeedFor(std::size_t i) {
    return std::uint32_t(i * 2654435761u);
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
    if (Positions.size() > 100) {
        EXPECT_GT(drawn, 10);
        EXPECT_GT(swapped, 3);
    }
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnTheSuiteFromRealPlay) {
    CompareOn(SuitePositions());
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnSpecialPositions) {
    CompareOn(SpecialPositions());
}

TEST(ChessThinker2, ChoosesAsTheStepByStepSearchOnRandomGames) {
    CompareOn(RandomGamePositions(4, 100, 2026));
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
        // MinScore (1) is exact from CutOff up; below it, it only has to stay below.
        slow.CutOff = fast.CutOff = -999999;
        const std::int32_t exact = slow.MinScore(1);
        EXPECT_EQ(fast.MinScore(1), exact);
        for (std::int32_t cut : {exact, exact + 1, exact - 1}) {
            slow.CutOff = fast.CutOff = cut;
            const std::int32_t s = slow.MinScore(1), f = fast.MinScore(1);
            if (s >= cut)
                EXPECT_EQ(f, s);
            else
                EXPECT_LT(f, cut);
        }
        EXPECT_EQ(fast.Position, suite[i].Position);
    }
}

TEST(ChessThinker2, RepliesToE2E4WithE7E5OnTheFirstDraw) {
    const TChessPosition p = FromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const TOutcome first = Choose<TChessThinker2>(p, 0);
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
    const TOutcome sixth = Choose<TChessThinker2>(p, RandSeed);
    EXPECT_EQ(TChessPosition::MoveToText(TChessPosition::MirrorMove(sixth.Move)), "B8-C6");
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
    EXPECT_EQ(out.Choice.Second, -999999);
    EXPECT_FALSE(out.Choice.Drawn);
}

TEST(ChessThinker2, MatesWhenItCan) {
    const TOutcome out = Choose<TChessThinker2>(FromFen("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"), 0);
    EXPECT_EQ(TChessPosition::MoveToText(out.Move), "A1-A8");
    EXPECT_EQ(out.Choice.Best, 999999);
}

TEST(ChessThinker2, AGapOfFiftyDrawsNothing) {
    // Found in the suite: scores exactly 50 and 49 apart.
    for (const TNamedPosition& named : SuitePositions()) {
        const TOutcome out = Choose<TChessThinker2>(named.Position, 0);
        if (out.Choice.Count < 2) continue;
        const std::int32_t gap = out.Choice.Best - out.Choice.Second;
        EXPECT_EQ(out.Choice.Drawn, gap < 50) << named.Name;
        EXPECT_EQ(out.SeedAfter, gap < 50 ? 1u : 0u) << named.Name;
    }
}

} // namespace
