// SPDX-License-Identifier: GPL-3.0-or-later
// The search below the root of the built-in opponent: alpha-beta over the levels
// of MinScore and MaxScore on the search board, with exact scores inside the window.
#pragma once

#include <cstdint>

#include "SearchBoard.h"
#include "SearchScore.h"

namespace Search {

// Above every score and every sentinel: an open window bound.
constexpr std::int32_t Unbounded = Infinity + 1;

struct TNodeMoves;

// Alpha-beta over the tree of MinScore and MaxScore. A node's result is exact
// inside its window; at or below alpha it is an upper bound of the true score,
// at or above beta a lower bound, so the root's Best and Second stay exact.
class TSearcher {
  public:
    explicit TSearcher(std::int32_t MaxDepth) : FMaxDepth(MaxDepth) {}

    // The score of the level Depth with side S to move (Us maximises, Them minimises).
    template <int S>
    std::int32_t Node(const TSearchBoard& Board, std::int32_t Depth, std::int32_t Alpha,
                      std::int32_t Beta);

  private:
    // The last level before Evaluate: each move is scored by its Delta, nothing is made.
    template <int S>
    std::int32_t LeafParent(const TSearchBoard& Board, std::int32_t Alpha, std::int32_t Beta);
    // A level that makes its moves, best key first; Them's replies at depth 1 must be legal.
    template <int S>
    std::int32_t Inner(const TSearchBoard& Board, std::int32_t Depth, std::int32_t Alpha,
                       std::int32_t Beta);
    // Every move of S, keyed by the score it leaves (the last refutation at this depth first).
    template <int S>
    void Collect(const TSearchBoard& Board, std::int32_t Depth, TNodeMoves& Moves) const;

    static constexpr int KillerSlots = 16;
    std::int32_t FMaxDepth;
    TSearchMove FKiller[KillerSlots] = {};
};

} // namespace Search
