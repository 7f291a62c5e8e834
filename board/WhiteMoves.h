// SPDX-License-Identifier: GPL-3.0-or-later
// The moves of the side to move (colour 1, White on the board) and their squares.
#pragma once

#include "ChessPosition.h"
#include "ChessThinker.h"

namespace WhiteMoves {

// The legal moves of colour 1 in Position, in the rules' order.
TChessMoveArray Legal(const TChessPosition& Position);
// The pseudo-legal moves of colour 1 in Position (own king's safety not weighed), in the
// rules' order.
TChessMoveArray Pseudo(const TChessPosition& Position);
// The square Move leaves.
TPoint FromOf(const TChessMove& Move);
// The square Move goes to.
TPoint ToOf(const TChessMove& Move);

} // namespace WhiteMoves
