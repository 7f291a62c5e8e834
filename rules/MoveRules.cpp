// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveRules.h"

namespace MoveRules {

// Converts a TChessPosition to the mailbox board and back, and tests colour 1 for check on a
// temporary board.
void TBoard::Load(const TChessPosition& Position) {
    LoadInto(*this, Position);
}

TChessPosition TBoard::Store() const {
    TChessPosition p;
    for (TChessSquare& s : p.Squares) s = TChessSquare{};
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = Sq[MailboxOf[i]];
        if (v != 0)
            p.Squares[i] =
                TChessSquare{std::uint8_t(v & 7), std::uint8_t((v & OwnBit[Us]) ? 1 : 0)};
    }
    for (int i = 0; i < 4; ++i) p.CastlingRights[i] = (Rights >> i) & 1;
    // Mailbox 0 lies on the border, so it can mean none; square 45 gives column 4, row 2.
    p.EnPassant = EnPassant != 0 ? TPoint{FileOf[EnPassant], RowOf[EnPassant]} : TPoint{-1, -1};
    return p;
}

bool InCheck(const TChessPosition& p) {
    TBoard b;
    b.Load(p);
    // False without a colour-1 king; with several, one attacked is enough.
    return AttacksKing<Them>(b);
}

} // namespace MoveRules
