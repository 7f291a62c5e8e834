// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the leaf nodes of the legal move tree.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

// Leaves at Depth plies below Position, colour 1 to move: MoveRules::Perft on
// the rules' board, both sides moving without a Flip, the last ply counted.
std::uint64_t Perft(const TChessPosition& Position, int Depth);
