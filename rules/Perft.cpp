// SPDX-License-Identifier: GPL-3.0-or-later
#include "Perft.h"

#include "MoveRules.h"

std::uint64_t Perft(const TChessPosition& Position, int Depth) {
    MoveRules::TBoard board;
    board.Load(Position);
    return MoveRules::Perft<MoveRules::Us>(board, Depth);
}
