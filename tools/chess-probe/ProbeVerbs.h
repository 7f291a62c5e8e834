// SPDX-License-Identifier: GPL-3.0-or-later
// The per-position answers of chess-probe, one output line each.
#pragma once

#include <cstdint>
#include <ostream>

#include "FenReader.h"

// The legal moves of the side to move in the program's order, in real ranks.
void PrintMoves(const TFenPosition& Fen, std::ostream& Out);

// The perft count at Depth; returns it so the caller can total the nodes.
std::uint64_t PrintPerft(const TFenPosition& Fen, int Depth, std::ostream& Out);
