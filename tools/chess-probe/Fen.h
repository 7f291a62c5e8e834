// SPDX-License-Identifier: GPL-3.0-or-later
// Reading positions written in Forsyth-Edwards notation.
#pragma once

#include <string>

#include "ChessPosition.h"

// A position read from FEN: the board orientation (White is colour 1), and
// whether Black is the side to move.
struct TFenPosition {
    TChessPosition Board;
    bool BlackToMove = false;
    // The position with the side to move as colour 1 (flipped when Black moves).
    TChessPosition ToMove() const;
};

// Parses a FEN line (4 to 6 fields). Returns false and sets Error to a message
// naming what is wrong when the line is malformed; Result is then unchanged.
bool ParseFen(const std::string& Line, TFenPosition& Result, std::string& Error);
