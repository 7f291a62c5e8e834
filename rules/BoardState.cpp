// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardState.h"

namespace MoveRules {

bool TBoardState::Agrees() const {
    // Rebuilt from the mailbox alone; the braces zero its sets and counts, which the loop below
    // only adds to.
    TBoardState fromMailbox{};
    for (int i = 0; i < 120; ++i) {
        // BitOf is 0 just on the border, so OffBoard must stand there and nowhere else.
        const bool inside = BitOf(i) != 0;
        if (inside != (Sq[i] != OffBoard)) return false;
    }
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = Sq[MailboxOf[i]];
        if (v == 0) continue;
        const int side = (v & OwnBit[Them]) ? Them : Us;
        const std::uint8_t piece = v & 7;
        // A value without a colour bit was taken as Us and fails here: 3 gives piece 3, and 3 | 8
        // is 11, not 3.
        if (v != (piece | OwnBit[side]) || piece < cpPawn || piece > cpKing) return false;
        const std::uint64_t bit = std::uint64_t(1) << i;
        fromMailbox.Occupied[side] |= bit;
        if (piece == cpKnight) fromMailbox.Knights[side] |= bit;
        if (piece == cpBishop || piece == cpQueen) fromMailbox.Diagonal[side] |= bit;
        if (piece == cpRook || piece == cpQueen) fromMailbox.Straight[side] |= bit;
        if (piece == cpKing) {
            fromMailbox.Kings[side] |= bit;
            ++fromMailbox.KingCount[side];
            fromMailbox.King[side] = MailboxOf[i];
        }
    }
    for (int side : {Us, Them}) {
        if (Occupied[side] != fromMailbox.Occupied[side] ||
            Knights[side] != fromMailbox.Knights[side] ||
            Diagonal[side] != fromMailbox.Diagonal[side] ||
            Straight[side] != fromMailbox.Straight[side] ||
            Kings[side] != fromMailbox.Kings[side] ||
            KingCount[side] != fromMailbox.KingCount[side])
            return false;
        // Compared only at a count of 1, since Clear leaves the old square in King when the last
        // king goes.
        if (KingCount[side] == 1 && King[side] != fromMailbox.King[side]) return false;
    }
    return true;
}

} // namespace MoveRules
