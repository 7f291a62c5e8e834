// SPDX-License-Identifier: GPL-3.0-or-later
// Test positions written as FEN, read by the chess core's own reader, and squares and moves
// written by name.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "FenReader.h"

// The position of a FEN text in the board orientation (White is colour 1); a text that does
// not read throws std::invalid_argument.
inline TChessPosition BoardFromFen(const std::string& Fen) {
    TFenPosition read;
    std::string error;
    if (!ParseFen(Fen, read, error)) throw std::invalid_argument(Fen + ": " + error);
    return read.Board;
}

// The square a name such as "e4" gives, column and row from 0; "" gives no square, {-1, -1}.
inline TPoint SquareAt(std::string_view Name) {
    if (Name.empty()) return {-1, -1};
    return {Name[0] - 'a', Name[1] - '1'};
}

// The move a text such as "e2e4" gives, from its first square to its second, Capture 0.
inline TChessMove MoveAt(std::string_view Text) {
    const TPoint from = SquareAt(Text.substr(0, 2)), to = SquareAt(Text.substr(2, 2));
    return {from.X, from.Y, to.X, to.Y, 0};
}
