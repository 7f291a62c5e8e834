// SPDX-License-Identifier: GPL-3.0-or-later
// Positions for the opponent's tests: the benchmark suite from real play,
// hand-picked special cases and positions from random games.
#pragma once

#include <string>
#include <vector>

#include "ChessPosition.h"

// A position with the side to move as colour 1, and where it came from.
struct TNamedPosition {
    std::string Name;
    TChessPosition Position;
};

// Reads a FEN file (comments and blank lines skipped); fails the test on a bad line.
std::vector<TNamedPosition> ReadFenFile(const std::string& Path);
// The suite of positions from real play under bench/opponent.
std::vector<TNamedPosition> SuitePositions();
// Mates, stalemates, checks, en passant, castling and promotions.
std::vector<TNamedPosition> SpecialPositions();
// Positions no game reaches: a side without a king or with two of them.
std::vector<TNamedPosition> OddPositions();
// Positions of random legal games from the initial position (fixed seed).
std::vector<TNamedPosition> RandomGamePositions(int Games, int Plies, unsigned Seed);
// The position of a FEN line with the side to move as colour 1.
TChessPosition FromFen(const std::string& Fen);
