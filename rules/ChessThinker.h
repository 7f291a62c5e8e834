// SPDX-License-Identifier: GPL-3.0-or-later
// The rules analyser: legal moves of colour 1 in the program's fixed order, the
// check test, and the checkmate and stalemate tests.
#pragma once

#include <vector>

#include "ChessPosition.h"

using TChessMoveArray = std::vector<TChessMove>;

class TChessThinker {
  public:
    // Callers Assign the position to analyse into it; every operation restores it.
    TChessPosition Position;
    // The result of the last generation or filtering.
    TChessMoveArray Moves;

    TChessThinker();
    virtual ~TChessThinker() = default;

    // Replaces Moves with every pseudo-legal move of colour 1 in scan order.
    void GenerateMoves();
    // True when a reply of colour 0 could land on colour 1's king. Moves is kept.
    bool InCheck() const;
    // Reduces Moves (GenerateMoves' result for Position) to the legal ones, in order.
    void FilterLegal();
    // GenerateMoves, then FilterLegal.
    void LegalMoves();
    // LegalMoves; true when there is none and colour 1 is in check.
    bool IsCheckmate();
    // LegalMoves; true when there is none and colour 1 is not in check.
    bool IsDraw();
};
