// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers that build test positions from FEN.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChessThinker.h"
#include "FenReader.h"

// The position of a FEN line with the side to move as colour 1; fails the test on a bad line.
inline TChessPosition FromFen(const std::string& Fen) {
    TFenPosition parsed;
    std::string error;
    EXPECT_TRUE(ParseFen(Fen, parsed, error)) << Fen << ": " << error;
    return parsed.ToMove();
}

// The legal moves of colour 1 as move texts, in the program's order.
inline std::vector<std::string> LegalTexts(const TChessPosition& P) {
    TChessThinker t;
    t.Position.Assign(P);
    t.LegalMoves();
    std::vector<std::string> texts;
    for (const auto& m : t.Moves) texts.push_back(TChessPosition::MoveToText(m));
    return texts;
}

inline bool Contains(const std::vector<std::string>& Texts, const std::string& Text) {
    for (const auto& t : Texts)
        if (t == Text) return true;
    return false;
}
