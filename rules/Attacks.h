// SPDX-License-Identifier: GPL-3.0-or-later
// The attack test: whether a side's pieces could move onto a square.
#pragma once

#include <bit>
#include <cstdint>

#include "BoardState.h"

namespace MoveRules {

// True when a pseudo-legal move of side S could end on Target (an occupied
// square, or one a king would stand on): S's pawns take toward the far side,
// from one row behind Target. Rays pass through Through as if it were empty
// (a king's own square while its moves are tested; 0 for none).
template <int S> bool Attacks(const TBoardState& Board, int Target, int Through = 0) {
    constexpr std::uint8_t own = OwnBit[S];
    const int behind = Target - Forward[S];
    if (Board.Sq[behind - 1] == (cpPawn | own) || Board.Sq[behind + 1] == (cpPawn | own))
        return true;
    const int at = Bit64(Target);
    if ((KnightSet[at] & Board.Knights[S]) || (KingSet[at] & Board.Kings[S])) return true;
    for (int k = 0; k < 8; ++k) {
        const std::uint64_t sliders = k < RookRays ? Board.Diagonal[S] : Board.Straight[S];
        if (!(RaySet[S][k][at] & sliders)) continue;
        const int d = RayOffsets[S][k];
        int t = Target + d;
        while (Board.Sq[t] == 0 || t == Through) t += d;
        if (sliders & BitOf(t)) return true;
    }
    return false;
}

// True when side S attacks any king of the other side.
template <int S> bool AttacksKing(const TBoardState& Board) {
    constexpr int victim = Other<S>;
    if (Board.KingCount[victim] == 1) return Attacks<S>(Board, Board.King[victim]);
    for (std::uint64_t bits = Board.Occupied[victim]; bits != 0; bits &= bits - 1) {
        const int at = MailboxOf[std::countr_zero(bits)];
        if ((Board.Sq[at] & 7) == cpKing && Attacks<S>(Board, at)) return true;
    }
    return false;
}

// True when a colour-1 king of Position stands where a reply of colour 0 could land.
bool InCheck(const TChessPosition& Position);

} // namespace MoveRules
