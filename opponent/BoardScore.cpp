// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardScore.h"

#include <initializer_list>
#include <utility>

namespace Search {

namespace {

// Derives the search's score tables by running Evaluate on boards of one or two pieces, so the
// score kept piece by piece needs no second copy of the evaluation's numbers.
TChessPosition EmptyPosition() {
    TChessPosition p;
    for (TChessSquare& s : p.Squares) s = TChessSquare{};
    for (auto& right : p.CastlingRights) right = 0;
    p.EnPassant = TPoint{-1, -1};
    return p;
}

// Evaluate of a board holding only the given pieces of colour 1 (side Us) or 0.
std::int32_t ValueOf(std::initializer_list<std::pair<TPoint, TChessSquare>> Pieces) {
    TChessPosition p = EmptyPosition();
    for (const auto& [at, square] : Pieces) p.SetSquare(at, square);
    return p.Evaluate();
}

} // namespace

// Entries the loops do not reach, such as off-board mailbox squares, stay 0 from the braces.
TEvalTables::TEvalTables() : PieceSquare{}, PawnRook(0) {
    using MoveRules::Them;
    using MoveRules::Us;
    for (int piece = cpPawn; piece <= cpKing; ++piece) {
        for (int i = 0; i < 64; ++i) {
            const TPoint at{i % 8, i / 8};
            const int square = MoveRules::MailboxOf[i];
            PieceSquare[Us][piece][square] = ValueOf({{at, TChessSquare{std::uint8_t(piece), 1}}});
            PieceSquare[Them][piece][square] =
                ValueOf({{at, TChessSquare{std::uint8_t(piece), 0}}});
        }
    }
    const TChessSquare pawn{cpPawn, 1}, rook{cpRook, 1};
    // Subtracting both lone values leaves what the pair adds on file 2: with 100 and 500 alone and
    // 610 together, 10 would remain.
    PawnRook = ValueOf({{TPoint{2, 4}, pawn}, {TPoint{2, 0}, rook}}) -
               ValueOf({{TPoint{2, 4}, pawn}}) - ValueOf({{TPoint{2, 0}, rook}});
}

// Filled during static initialisation, so initialisers in other source files cannot count on it
// being ready.
const TEvalTables EvalTables;

} // namespace Search
