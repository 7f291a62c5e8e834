// SPDX-License-Identifier: GPL-3.0-or-later
#include "Perft.h"

#include <bit>

#include "Legality.h"
#include "MoveGen.h"

namespace {

using namespace MoveRules;

// Leaves at Depth plies below Board with side S to move: the legal moves of the
// last ply are counted, not played.
template <int S> std::uint64_t CountLeaves(const TBoard& Board, int Depth) {
    if (Depth <= 0) return 1;
    const TBoardState& state = Board.State();
    const TLegality<S> legal(state);
    std::uint64_t leaves = 0;
    if (Depth == 1) {
        // The moves of the pieces that need no look are all legal: only counted,
        // a knight's at once as its step targets that hold no piece of S.
        const std::uint64_t careful = legal.Careful();
        const std::uint64_t knights = state.Knights[S] & ~careful;
        for (std::uint64_t bits = knights; bits != 0; bits &= bits - 1)
            leaves += std::popcount(KnightSet[std::countr_zero(bits)] & ~state.Occupied[S]);
        ForEachMove<S>(
            state,
            [&](int, int) {
                ++leaves;
                return false;
            },
            ~careful & ~knights);
        ForEachMove<S>(
            state,
            [&](int From, int To) {
                leaves += legal.IsLegal(From, To);
                return false;
            },
            careful);
        return leaves;
    }
    ForEachMove<S>(state, [&](int From, int To) {
        if (legal.IsLegal(From, To)) {
            TBoard next = Board;
            next.Make<S>(From, To);
            leaves += CountLeaves<Other<S>>(next, Depth - 1);
        }
        return false;
    });
    return leaves;
}

} // namespace

std::uint64_t Perft(const TChessPosition& Position, int Depth) {
    TBoard board;
    board.Load(Position);
    return CountLeaves<Us>(board, Depth);
}
