// SPDX-License-Identifier: GPL-3.0-or-later
// The moves of the search board: every pseudo-legal move of one side, handed to
// a visitor square by square, in no fixed order.
#pragma once

#include <bit>

#include "SearchBoard.h"

namespace Search {

// Calls Visit(From, To) for every pseudo-legal move of side S, in no fixed order;
// stops early and returns true as soon as Visit does.
template <int S, class F> bool ForEachMove(const TSearchBoard& b, F&& Visit) {
    constexpr std::uint8_t own = OwnBit[S];
    constexpr std::uint8_t enemy = OwnBit[Other<S>];
    // The loop works on a copy of the occupancy bits and drops the lowest one each round, so empty
    // squares cost nothing.
    for (std::uint64_t bits = b.Occupied[S]; bits != 0; bits &= bits - 1) {
        const int from = MailboxOf[std::countr_zero(bits)];
        switch (b.Sq[from] & 7) {
        case cpPawn: {
            const int ahead = from + Forward[S];
            // Only a pawn on its start row may advance two squares, and both squares must be
            // empty. The row test comes first, which keeps the second read on the board.
            if (RowOf[from] == HomeRow[S] + Sign[S] && b.Sq[ahead] == 0 &&
                b.Sq[ahead + Forward[S]] == 0)
                if (Visit(from, ahead + Forward[S])) return true;
            if (b.Sq[ahead] == 0 && Visit(from, ahead)) return true;
            for (int t : {ahead - 1, ahead + 1}) {
                if ((b.Sq[t] & OffBoard) == enemy && Visit(from, t)) return true;
                // The en-passant target is normally empty and fails the capture test above, so it
                // is matched by its square.
                if (t == b.EnPassant && Visit(from, t)) return true;
            }
            break;
        }
        case cpKnight:
            for (int d : KnightSteps)
                if (!(b.Sq[from + d] & own) && Visit(from, from + d)) return true;
            break;
        case cpBishop:
        case cpRook:
        case cpQueen: {
            const std::uint8_t piece = b.Sq[from] & 7;
            // Rays holds the four diagonal steps first and the four straight ones after them: a
            // bishop uses 0..3, a rook 4..7 and a queen 0..7.
            const int first = piece == cpRook ? 4 : 0;
            const int last = piece == cpBishop ? 4 : 8;
            for (int k = first; k < last; ++k) {
                const int d = Rays[k];
                // The ray has no bound of its own. OffBoard must include both colours' bits, so
                // that the border ends the ray like an own piece.
                for (int t = from + d;; t += d) {
                    const std::uint8_t v = b.Sq[t];
                    if (v & own) break;
                    if (Visit(from, t)) return true;
                    // An enemy piece is visited as a capture before the ray stops behind it.
                    if (v != 0) break;
                }
            }
            break;
        }
        case cpKing: {
            for (int d : KingSteps)
                if (!(b.Sq[from + d] & own) && Visit(from, from + d)) return true;
            const int home = Mailbox(0, HomeRow[S]);
            if (from != home + 4) break;
            // The bits follow the order in which Load packs the rights: side 0 has long 1 and
            // short 2, side 1 has long 4 and short 8.
            const int shortBit = 2 << (2 * S), longBit = 1 << (2 * S);
            // Only the right, the empty squares and the rook are tested here; whether the king
            // passes through an attacked square is left to a legality test.
            if ((b.Rights & shortBit) && b.Sq[home + 5] == 0 && b.Sq[home + 6] == 0 &&
                b.Sq[home + 7] == (cpRook | own) && Visit(from, home + 6))
                return true;
            // The long side also needs home + 1 empty: the king does not cross it, but the rook
            // does.
            if ((b.Rights & longBit) && b.Sq[home + 1] == 0 && b.Sq[home + 2] == 0 &&
                b.Sq[home + 3] == 0 && b.Sq[home] == (cpRook | own) && Visit(from, home + 2))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace Search
