// SPDX-License-Identifier: GPL-3.0-or-later
#include "Perft.h"

#include <vector>

#include "MoveRules.h"

namespace {

// Moves of one node, on the stack unless a freak position overflows it.
struct NodeMoves {
    TChessMove Fixed[256];
    std::vector<TChessMove> Overflow;
    int Count = 0;
    void Add(const TChessMove& m) {
        if (Count < 256)
            Fixed[Count] = m;
        else
            Overflow.push_back(m);
        ++Count;
    }
    // The 257th move, index 256, is read from Overflow[0], so indexing follows the order of the
    // Add calls.
    const TChessMove& operator[](int i) const { return i < 256 ? Fixed[i] : Overflow[i - 256]; }
};

} // namespace

std::uint64_t Perft(const TChessPosition& Position, int Depth) {
    if (Depth <= 0) return 1;
    const MoveRules::LegalityTest test(Position);
    // One ply above the leaves it is enough to count the legal moves; making them and recursing
    // would give the same number with a position copy for each.
    if (Depth == 1) {
        std::uint64_t leaves = 0;
        MoveRules::GenerateMoves(Position, [&](const TChessMove& m) { leaves += test.IsLegal(m); });
        return leaves;
    }
    NodeMoves moves;
    MoveRules::GenerateMoves(Position, [&](const TChessMove& m) {
        if (test.IsLegal(m)) moves.Add(m);
    });
    std::uint64_t leaves = 0;
    for (int i = 0; i < moves.Count; ++i) {
        TChessPosition next = Position;
        next.MakeMove(moves[i]);
        // After the move the opponent is to move, and the next level expects the mover as colour
        // 1.
        next.Flip();
        leaves += Perft(next, Depth - 1);
    }
    return leaves;
}
