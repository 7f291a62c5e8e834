// SPDX-License-Identifier: GPL-3.0-or-later
// The legality test against a plain reading of the rule: make each candidate,
// generate every reply, and refuse the move when a reply lands on the king or on
// the squares castling passes. Compared on positions from random play.
#include <gtest/gtest.h>

#include <cstdint>

#include "ChessThinker.h"
#include "TestPositions.h"

namespace {

// Plays random games from fixed starts and, at each ply, compares the thinker's legal moves and
// check answer with slower ones worked out from the opponent's replies. Replies flips its own copy
// of the board and lists the other side's pseudo-legal moves, so their coordinates belong to the
// flipped board. ReferenceLegal filters candidates with them, and the game goes on with a move
// from the agreed list.
TChessMoveArray Replies(TChessPosition P) {
    P.Flip();
    TChessThinker t;
    t.Position.Assign(P);
    t.GenerateMoves();
    return t.Moves;
}

// Flipped must be the board the replies were generated on. Colour needs no test: a move cannot
// land on a piece of its own side, so a king found there is the opponent's.
bool LandsOnKing(const TChessPosition& Flipped, const TChessMoveArray& Replies) {
    for (const auto& r : Replies)
        if (Flipped.Squares[r.ToY * 8 + r.ToX].Piece == cpKing) return true;
    return false;
}

bool ReferenceInCheck(const TChessPosition& P) {
    TChessPosition flipped = P;
    flipped.Flip();
    return LandsOnKing(flipped, Replies(P));
}

bool LandsOnRow7(const TChessMoveArray& Replies, int FromColumn, int ToColumn) {
    for (const auto& r : Replies)
        if (r.ToY == 7 && r.ToX >= FromColumn && r.ToX <= ToColumn) return true;
    return false;
}

// Keeps the order of GenerateMoves, because the comparison covers order too.
TChessMoveArray ReferenceLegal(const TChessPosition& P) {
    TChessThinker t;
    t.Position.Assign(P);
    t.GenerateMoves();
    const bool inCheck = ReferenceInCheck(P);
    TChessMoveArray legal;
    for (const auto& m : t.Moves) {
        const bool king = P.Squares[m.FromY * 8 + m.FromX].Piece == cpKing;
        const bool isShort = king && m.FromX == 4 && m.FromY == 0 && m.ToX == 6 && m.ToY == 0;
        const bool isLong = king && m.FromX == 4 && m.FromY == 0 && m.ToX == 2 && m.ToY == 0;
        TChessPosition after = P;
        after.MakeMove(m);
        const TChessMoveArray replies = Replies(after);
        after.Flip();
        // Asked apart from the replies, which see the king only after it has left E1.
        if ((isShort || isLong) && inCheck) continue;
        if (LandsOnKing(after, replies)) continue;
        // After the flip the castling side's first row is row 7 and columns are unchanged: 2 and 3
        // are C1 and D1. B1 is left out, as it may be attacked.
        if (isLong && LandsOnRow7(replies, 2, 3)) continue;
        if (isShort && LandsOnRow7(replies, 5, 6)) continue;
        legal.push_back(m);
    }
    return legal;
}

struct TLcg {
    std::uint32_t State;
    // Scales the new state to 0..N-1: a state of 2147483648 with N = 20 gives 10.
    std::uint32_t Next(std::uint32_t N) {
        State = State * 1664525u + 1013904223u;
        return std::uint32_t((std::uint64_t(State) * N) >> 32);
    }
};

TEST(LegalityReference, AgreesOnRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
        "4k3/1P6/8/3pP3/8/8/6p1/4K2R w K d6 0 1",
    };
    TLcg random{12345};
    long compared = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; ++game) {
            TChessPosition p = FromFen(fen);
            for (int ply = 0; ply < 60; ++ply) {
                TChessThinker t;
                t.Position.Assign(p);
                t.LegalMoves();
                ASSERT_EQ(t.Moves, ReferenceLegal(p)) << fen << " game " << game << " ply " << ply;
                ASSERT_EQ(t.InCheck(), ReferenceInCheck(p))
                    << fen << " game " << game << " ply " << ply;
                ++compared;
                // Must come before the draw of a move, which needs a list that is not empty.
                if (t.Moves.empty()) break;
                p.MakeMove(t.Moves[random.Next(std::uint32_t(t.Moves.size()))]);
                p.Flip();
            }
        }
    }
    EXPECT_GT(compared, 2000);
}

} // namespace
