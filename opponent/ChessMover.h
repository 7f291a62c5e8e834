// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in opponent's move lists: fixed blocks of 1000 slots filled by the
// rules' move generator, their legality filter and the captures-first order.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

// A fixed block of moves. Count stops at 999: every move past the 999th is
// written into the last slot and never counted.
struct TChessMoveList {
    static constexpr std::int32_t Capacity = 1000;
    TChessMove Items[Capacity];
    std::int32_t Count = 0;

    // Writes Move into slot Count, then counts it while Count is below 999.
    void Add(const TChessMove& Move);
};

// Fills move lists for one position of colour 1. Same moves, order and Capture
// flags as TChessThinker; only the store differs.
class TChessMover {
  public:
    // Borrowed: set by GenerateList, never owned.
    const TChessPosition* Position = nullptr;
    // The list being filled during a call; none between calls.
    TChessMoveList* List = nullptr;

    // A new list holding the pseudo-legal moves of colour 1 of APosition, which
    // becomes the mover's Position.
    TChessMoveList GenerateList(const TChessPosition& APosition);
    // Restarts List and adds every pseudo-legal move of Position; nothing without both.
    void GenerateMoves();
    // Adds the move from Origin by (Dx, Dy) to List, Capture taken from the target.
    void AddMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy);
    // True when a reply of colour 0 could land on a colour-1 king of Position.
    bool InCheck() const;
    // Reduces AList (GenerateList's result for Position) in place to its legal
    // moves, keeping their order; slots past the new Count keep what they held.
    // Without a Position the list is left as it is.
    void FilterLegal(TChessMoveList& AList) const;
    // Moves every capture before every non-capture by the two-index exchange.
    static void CapturesFirst(TChessMoveList& AList);
};
