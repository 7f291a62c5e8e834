// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the leaf nodes of the legal move tree.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

// Leaves at Depth plies below Position (colour 1 to move; Flip between plies).
std::uint64_t Perft(const TChessPosition& Position, int Depth);
