// SPDX-License-Identifier: GPL-3.0-or-later
// Perft: the number of leaves of the legal move tree.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

// Leaves at Depth plies below Position, colour 1 to move, both sides moving by the
// rules' board without a Flip.
std::uint64_t Perft(const TChessPosition& Position, int Depth);
