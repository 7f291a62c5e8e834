// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChessThinker.h"

#include <algorithm>

#include "Attacks.h"
#include "Legality.h"
#include "MoveGen.h"

// Finds colour 1's legal moves by generating into Moves and filtering in place; the mate and
// stalemate tests redo this, overwriting Moves, and let the check test decide when none remain.
TChessThinker::TChessThinker() {
    Moves.reserve(128);
}

void TChessThinker::GenerateMoves() {
    Moves.clear();
    MoveRules::GenerateMoves(Position, [this](const TChessMove& M) { Moves.push_back(M); });
}

bool TChessThinker::InCheck() const {
    return MoveRules::InCheck(Position);
}

void TChessThinker::FilterLegal() {
    // Built once, since its checks and pins hold for every move of Position.
    const MoveRules::TLegalityTest test(Position);
    std::erase_if(Moves, [&test](const TChessMove& M) { return !test.IsLegal(M); });
}

void TChessThinker::LegalMoves() {
    GenerateMoves();
    FilterLegal();
}

bool TChessThinker::IsCheckmate() {
    LegalMoves();
    return Moves.empty() && InCheck();
}

bool TChessThinker::IsDraw() {
    LegalMoves();
    return Moves.empty() && !InCheck();
}
