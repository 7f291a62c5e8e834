// SPDX-License-Identifier: GPL-3.0-or-later
#include "Attacks.h"

#include "Board.h"

namespace MoveRules {

bool InCheck(const TChessPosition& Position) {
    TBoard board;
    board.Load(Position);
    // Load makes colour 1 Us, so the replies tested are Them's.
    return AttacksKing<Them>(board.State());
}

} // namespace MoveRules
