// SPDX-License-Identifier: GPL-3.0-or-later
// The board's two views of one position, the mailbox and the piece sets, and the
// check that keeps them in agreement.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "Board.h"
#include "MoveGen.h"
#include "TestPositions.h"

namespace {

using namespace MoveRules;

const char* const Fens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "4k3/1P6/8/3pP3/8/8/6p1/4K2R w K d6 0 1",
    "8/8/8/3k4/8/3K4/8/8 w - - 0 1",
};

TBoardState Loaded(const char* Fen) {
    TBoard board;
    board.Load(FromFen(Fen));
    return board.State();
}

// Plays every pseudo-legal move of each side from each position, and the replies
// to each of Us's moves, and asks the agreement after every one.
TEST(Board, ViewsAgreeAfterLoadAndEveryMove) {
    long moves = 0;
    for (const char* fen : Fens) {
        TBoard board;
        board.Load(FromFen(fen));
        ASSERT_TRUE(board.State().Agrees()) << fen;
        ForEachMove<Us>(board.State(), [&](int From, int To) {
            TBoard after = board;
            after.Make<Us>(From, To);
            EXPECT_TRUE(after.State().Agrees()) << fen << " " << From << "-" << To;
            ForEachMove<Them>(after.State(), [&](int ReplyFrom, int ReplyTo) {
                TBoard reply = after;
                reply.Make<Them>(ReplyFrom, ReplyTo);
                EXPECT_TRUE(reply.State().Agrees())
                    << fen << " " << From << "-" << To << " " << ReplyFrom << "-" << ReplyTo;
                ++moves;
                return false;
            });
            return false;
        });
    }
    EXPECT_GT(moves, 2000);
}

// One view changed behind the other's back, each way it can go wrong.
TEST(Board, AgreesRefusesEveryKindOfDisagreement) {
    const int e1 = Mailbox(4, 0), b1 = Mailbox(1, 0), d1 = Mailbox(3, 0), e4 = Mailbox(4, 3);
    struct TCase {
        const char* What;
        std::function<void(TBoardState&)> Spoil;
    };
    const TCase cases[] = {
        {"a piece in the mailbox only", [&](TBoardState& S) { S.Sq[e4] = cpKnight | OwnBit[Us]; }},
        {"a piece in the sets only", [&](TBoardState& S) { S.Sq[b1] = 0; }},
        {"a piece of the other side", [&](TBoardState& S) { S.Sq[b1] = cpKnight | OwnBit[Them]; }},
        {"a piece of another kind", [&](TBoardState& S) { S.Sq[b1] = cpBishop | OwnBit[Us]; }},
        {"a piece of both sides", [&](TBoardState& S) { S.Sq[b1] = cpKnight | OffBoard; }},
        {"a piece code past the king", [&](TBoardState& S) { S.Sq[b1] = 7 | OwnBit[Us]; }},
        {"an occupied bit too many", [&](TBoardState& S) { S.Occupied[Them] |= BitOf(e4); }},
        {"a knight bit moved", [&](TBoardState& S) { S.Knights[Us] ^= BitOf(b1) | BitOf(e4); }},
        {"a rook counted as diagonal",
         [&](TBoardState& S) { S.Diagonal[Us] |= BitOf(Mailbox(0, 0)); }},
        {"the queen not straight", [&](TBoardState& S) { S.Straight[Us] &= ~BitOf(d1); }},
        {"a king bit missing", [&](TBoardState& S) { S.Kings[Them] = 0; }},
        {"a king counted twice", [&](TBoardState& S) { S.KingCount[Us] = 2; }},
        {"the king's square elsewhere", [&](TBoardState& S) { S.King[Us] = std::uint8_t(e1 + 1); }},
        {"the border broken", [&](TBoardState& S) { S.Sq[Mailbox(-1, 4)] = 0; }},
        {"a board square off the board", [&](TBoardState& S) { S.Sq[e4] = OffBoard; }},
    };
    const TBoardState start = Loaded(Fens[0]);
    ASSERT_TRUE(start.Agrees());
    for (const TCase& c : cases) {
        TBoardState spoilt = start;
        c.Spoil(spoilt);
        EXPECT_FALSE(spoilt.Agrees()) << c.What;
    }
}

// The king's square is a fact of the mailbox only while a side has one king.
TEST(Board, AgreesIgnoresTheKingSquareOfASideWithoutOneKing) {
    TChessPosition p = FromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    p.SetSquare(TPoint{0, 3}, TChessSquare{cpKing, 1});
    TBoard board;
    board.Load(p);
    TBoardState state = board.State();
    ASSERT_EQ(state.KingCount[Us], 2);
    state.King[Us] = std::uint8_t(Mailbox(7, 7));
    EXPECT_TRUE(state.Agrees());
}

// A debug build stops at a board whose views disagree; other builds only run it.
TEST(BoardDeathTest, DebugBuildStopsAtABoardWhoseViewsDisagree) {
    TBoardState spoilt = Loaded(Fens[0]);
    spoilt.Occupied[Us] |= BitOf(Mailbox(4, 3));
    EXPECT_DEBUG_DEATH({ const TBoard board(spoilt); }, "Agrees");
}

} // namespace
