// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CastlingCases.h"
#include "ChessMover.h"
#include "ChessThinker.h"
#include "OpponentPositions.h"
#include "ReferenceThinker.h"

namespace {

TChessMove Quiet(int N) {
    return TChessMove{N, 0, N, 1, 0};
}
TChessMove Taking(int N) {
    return TChessMove{N, 0, N, 1, 1};
}

// Stops at Count, because the slots behind it may still hold moves that a filter dropped.
std::vector<TChessMove> Contents(const TChessMoveList& List) {
    return std::vector<TChessMove>(List.Items, List.Items + List.Count);
}

TChessMoveList ListOf(const std::vector<TChessMove>& Moves) {
    TChessMoveList list;
    for (const TChessMove& m : Moves) list.Add(m);
    return list;
}

std::vector<TNamedPosition> AllPositions() {
    std::vector<TNamedPosition> all = SuitePositions();
    for (auto& p : SpecialPositions()) all.push_back(p);
    for (auto& p : OddPositions()) all.push_back(p);
    for (auto& p : RandomGamePositions(6, 150, 7)) all.push_back(p);
    return all;
}

TEST(ChessMoveList, NewListIsEmptyAndZeroFilled) {
    const TChessMoveList list;
    EXPECT_EQ(list.Count, 0);
    for (const TChessMove& m : list.Items) ASSERT_EQ(m, TChessMove{});
}

TEST(ChessMoveList, CountStopsAt999AndTheLastSlotTakesTheRest) {
    TChessMoveList list;
    // Moves 0 to 998 fill the slots of the same number and bring Count to 999. Moves 999 to 1004
    // then land in slot 999 one after another without raising Count, so the last stays: 1004 gives
    // {4, 5, 3, 4, 0}.
    for (int i = 0; i < 1005; ++i)
        list.Add(TChessMove{i % 8, i / 8 % 8, i % 7, i % 5, std::uint8_t(i % 2)});
    EXPECT_EQ(list.Count, 999);
    EXPECT_EQ(list.Items[0], (TChessMove{0, 0, 0, 0, 0}));
    EXPECT_EQ(list.Items[998], (TChessMove{998 % 8, 998 / 8 % 8, 998 % 7, 998 % 5, 0}));
    EXPECT_EQ(list.Items[999], (TChessMove{1004 % 8, 1004 / 8 % 8, 1004 % 7, 1004 % 5, 0}));
}

// One index looks from the front for a quiet move, the other from the back for a capture, and the
// two moves are exchanged until the indices cross. In a, B, c, D they stop at a and D and swap
// them; next they stop at c and B, already crossed, which leaves D, B, c, a. A stable partition
// would give B, D, a, c and fail here.
TEST(ChessMover, CapturesFirstExchangesAsTheTwoIndexPartition) {
    struct TCase {
        std::vector<TChessMove> Before, After;
    };
    const TChessMove a = Quiet(0), b = Taking(1), c = Quiet(2), d = Taking(3), cTaking = Taking(2),
                     dq = Quiet(3);
    const TCase cases[] = {
        {{a, b, c, d}, {d, b, c, a}},               // a, B, c, D -> D, B, c, a
        {{a, b, cTaking, dq}, {cTaking, b, a, dq}}, // a, B, C, d -> C, B, a, d
        {{a, c, dq}, {a, c, dq}},
        {{b, cTaking, d}, {b, cTaking, d}},
        {{a}, {a}},
        {{b}, {b}},
        {{}, {}},
    };
    for (const TCase& test : cases) {
        TChessMoveList list = ListOf(test.Before);
        TChessMover::CapturesFirst(list);
        EXPECT_EQ(Contents(list), test.After);
    }
}

// Without a capture CapturesFirst changes nothing, so the text shows the generator's own order:
// the first rank before the second, files from A to H, and a pawn's double step before its single
// one.
TEST(ChessMover, InitialPositionGivesTheTwentyMovesInOrder) {
    const TChessPosition start;
    TChessMover mover;
    TChessMoveList list = mover.GenerateList(start);
    mover.FilterLegal(list);
    TChessMover::CapturesFirst(list);
    std::string text;
    for (const TChessMove& m : Contents(list)) text += TChessPosition::MoveToText(m) + " ";
    EXPECT_EQ(text, "B1-A3 B1-C3 G1-F3 G1-H3 A2-A4 A2-A3 B2-B4 B2-B3 C2-C4 C2-C3 D2-D4 D2-D3 "
                    "E2-E4 E2-E3 F2-F4 F2-F3 G2-G4 G2-G3 H2-H4 H2-H3 ");
    // GenerateList lets go of its list pointer but keeps the address of the position for
    // FilterLegal, so the position must outlive the mover's use.
    EXPECT_EQ(mover.List, nullptr);
    EXPECT_EQ(mover.Position, &start);
}

TEST(ChessMover, MatedAndStalematedSidesHaveNoLegalMove) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}) {
        const TChessPosition p = FromFen(fen);
        TChessMover mover;
        TChessMoveList list = mover.GenerateList(p);
        // The king still has steps onto attacked squares, so it is FilterLegal that must empty the
        // list, in stalemate (first FEN) as in mate (second).
        EXPECT_GT(list.Count, 0) << fen;
        mover.FilterLegal(list);
        EXPECT_EQ(list.Count, 0) << fen;
    }
}

// The move list allows the same castlings as the rules. With both rights and free paths
// the generator offers both, and only the legality filter takes away an attacked one.
TEST(ChessMover, CastlingAsTheRulesAllowIt) {
    for (const TCastlingCase& c : CastlingCases) {
        SCOPED_TRACE(c.What);
        const TChessPosition position = FromFen(c.Fen);
        TChessMover mover;
        TChessMoveList list = mover.GenerateList(position);
        const auto has = [&](const TChessMove& M) {
            return std::find(list.Items, list.Items + list.Count, M) != list.Items + list.Count;
        };
        // Where c.Short or c.Long is false, this proves that the move was there first, so its
        // absence below is the filter's doing.
        if (std::string_view(c.Fen).find("R3K2R w KQ") != std::string_view::npos) {
            ASSERT_TRUE(has(TChessMove{4, 0, 6, 0, 0}) && has(TChessMove{4, 0, 2, 0, 0}));
        }
        mover.FilterLegal(list);
        EXPECT_EQ(has(TChessMove{4, 0, 6, 0, 0}), c.Short);
        EXPECT_EQ(has(TChessMove{4, 0, 2, 0, 0}), c.Long);
    }
}

// The same lists as the rules analyser and as the step-by-step mover, on every
// kind of position; the check answer agrees too, and Position stays as it was.
TEST(ChessMover, MatchesTheRulesAnalyserAndTheStepByStepMover) {
    for (const TNamedPosition& named : AllPositions()) {
        SCOPED_TRACE(named.Name);
        TChessThinker rules;
        rules.Position.Assign(named.Position);
        rules.GenerateMoves();
        // A copy, because rules.FilterLegal cuts rules.Moves down in place.
        const std::vector<TChessMove> pseudo = rules.Moves;
        const bool check = rules.InCheck();
        rules.FilterLegal();

        TChessMover mover;
        TChessMoveList list = mover.GenerateList(named.Position);
        ASSERT_EQ(Contents(list), pseudo);
        EXPECT_EQ(mover.InCheck(), check);
        mover.FilterLegal(list);
        ASSERT_EQ(Contents(list), rules.Moves);

        // The step-by-step mover gets a position of its own, so named.Position stays a fixed
        // yardstick for the comparison at the end.
        TChessPosition copy = named.Position;
        TReferenceMover reference;
        auto expected = reference.GenerateList(copy);
        ASSERT_EQ(Contents(*expected), pseudo);
        EXPECT_EQ(reference.InCheck(), check);
        reference.FilterLegal(*expected);
        ASSERT_EQ(Contents(list), Contents(*expected));
        TChessMover::CapturesFirst(list);
        TReferenceMover::CapturesFirst(*expected);
        EXPECT_EQ(Contents(list), Contents(*expected));
        EXPECT_EQ(copy, named.Position);
    }
}

TEST(ChessMover, FilterLegalKeepsTheSlotsPastTheNewCount) {
    // The queen on E2 gives check and covers D1, F1, D2 and F2. Of the king's five steps only the
    // capture on E2 is legal, so Count drops from 5 to 1.
    const TChessPosition p = FromFen("4k3/8/8/8/8/8/4q3/4K3 w - - 0 1");
    TChessMover mover;
    TChessMoveList list = mover.GenerateList(p);
    const TChessMoveList before = list;
    mover.FilterLegal(list);
    ASSERT_LT(list.Count, before.Count);
    // Filtering may write below the new Count but must not clear or change what lies behind it.
    for (int i = list.Count; i < TChessMoveList::Capacity; ++i)
        EXPECT_EQ(list.Items[i], before.Items[i]);
}

TEST(ChessMover, AddMoveTakesCaptureFromTheTarget) {
    const TChessPosition p = FromFen("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    TChessMover mover;
    TChessMoveList list;
    // AddMove reads the board through Position and appends through List, so both must be set
    // before it is called directly.
    mover.Position = &p;
    mover.List = &list;
    // E4 is (4, 3). Step (-1, 1) reaches the black pawn on D5 and gives capture 1; step (0, 1)
    // reaches the empty E5 and gives 0.
    mover.AddMove(TPoint{4, 3}, -1, 1);
    mover.AddMove(TPoint{4, 3}, 0, 1);
    ASSERT_EQ(list.Count, 2);
    EXPECT_EQ(list.Items[0], (TChessMove{4, 3, 3, 4, 1}));
    EXPECT_EQ(list.Items[1], (TChessMove{4, 3, 4, 4, 0}));
}

} // namespace
