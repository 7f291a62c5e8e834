// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a position on the 10x12 mailbox, with each side's pieces also as 64-bit sets.
#pragma once

#include <cstdint>

#include "ChessPosition.h"
#include "Geometry.h"

namespace MoveRules {

// One position seen twice: the mailbox, which the generator reads square by
// square in the fixed order, and per side and kind the same pieces as sets, which
// give the walk over a side's pieces and the attack and pin look-ups. Without the
// sets perft takes twice the work and the search a tenth more. TBasicBoard changes
// both views together; Agrees checks that they tell the same.
struct TBoardState {
    std::uint64_t Occupied[2]; // per side, bit y * 8 + x
    // Per side, the same bits for some kinds: knights, kings, the pieces that move
    // diagonally (bishops, queens) and straight (rooks, queens).
    std::uint64_t Knights[2], Kings[2], Diagonal[2], Straight[2];
    std::uint8_t Sq[120];   // piece code | OwnBit of its side; 0 empty; OffBoard around
    std::uint8_t EnPassant; // mailbox square, 0 for none
    std::uint8_t Rights;    // bit i holds CastlingRights[i]
    std::uint8_t KingCount[2];
    std::uint8_t King[2]; // the king's square while KingCount is 1

    // True when the sets, the king counts and the king squares are those the mailbox gives.
    bool Agrees() const;
};

// The castling right bits of side S in TBoardState::Rights.
template <int S> inline constexpr std::uint8_t LongRight = std::uint8_t(1 << (2 * S));
template <int S> inline constexpr std::uint8_t ShortRight = std::uint8_t(2 << (2 * S));

} // namespace MoveRules
