// SPDX-License-Identifier: GPL-3.0-or-later
// Positions given as FEN text, read into the board orientation (White is colour 1).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ChessPosition.h"

struct TFenPosition {
    TChessPosition Position; // board orientation
    bool WhiteToMove = true;
    int MoveNumber = 1;
    std::string Text; // the six fields, one blank apart
};

// Reads a FEN position and checks that it can be played: one king a side, at most
// 16 pieces and 8 pawns a side, no pawn on the first or last rank, the side not to
// move not in check, castling rights that match the kings and rooks, an en-passant
// square behind a pawn that has just made a double step. Reason says what is wrong.
std::optional<TFenPosition> ReadFen(std::string_view Fen, std::string& Reason);
