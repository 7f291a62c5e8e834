// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhiteMoves.h"

// Each list of moves comes from a fresh TChessThinker that is assigned Position before it
// generates, so no state passes between calls; the move itself yields its two squares.
TChessMoveArray WhiteMoves::Legal(const TChessPosition& Position) {
    TChessThinker thinker;
    thinker.Position.Assign(Position);
    thinker.LegalMoves();
    return thinker.Moves;
}

TChessMoveArray WhiteMoves::Pseudo(const TChessPosition& Position) {
    TChessThinker thinker;
    thinker.Position.Assign(Position);
    thinker.GenerateMoves();
    return thinker.Moves;
}

TPoint WhiteMoves::FromOf(const TChessMove& Move) {
    return {Move.FromX, Move.FromY};
}

TPoint WhiteMoves::ToOf(const TChessMove& Move) {
    return {Move.ToX, Move.ToY};
}
