// SPDX-License-Identifier: GPL-3.0-or-later
#include "Legality.h"

namespace MoveRules {

namespace {

// A rules board loaded from Position.
TBoard Loaded(const TChessPosition& Position) {
    TBoard board;
    board.Load(Position);
    return board;
}

} // namespace

TLegalityTest::TLegalityTest(const TChessPosition& Position)
    : FBoard(Loaded(Position)), FTest(FBoard.State()) {}

} // namespace MoveRules
