// SPDX-License-Identifier: GPL-3.0-or-later
// Test positions written as FEN, read by the chess core's own reader.
#pragma once

#include <stdexcept>
#include <string>

#include "FenReader.h"

// The position of a FEN text in the board orientation (White is colour 1); a text that does
// not read throws std::invalid_argument.
inline TChessPosition BoardFromFen(const std::string& Fen) {
    TFenPosition read;
    std::string error;
    if (!ParseFen(Fen, read, error)) throw std::invalid_argument(Fen + ": " + error);
    return read.Board;
}
