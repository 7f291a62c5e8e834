// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchBoard.h"

namespace Search {

namespace {

// The search board is converted from and to the plain position here, and the score tables are
// derived by asking Evaluate about boards with one or two pieces, so piece values have a single
// source. EvalTables is built once at start-up. Load empties the board, puts the pieces one at a
// time, then sets kings, rights and en-passant square; Store reads those fields back into a
// position.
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

TEvalTables::TEvalTables() : PieceSquare{}, PawnRook(0) {
    for (int piece = cpPawn; piece <= cpKing; ++piece) {
        for (int i = 0; i < 64; ++i) {
            const TPoint at{i % 8, i / 8};
            const int mb = MailboxOf[i];
            PieceSquare[Us][piece][mb] = ValueOf({{at, TChessSquare{std::uint8_t(piece), 1}}});
            // Evaluate subtracts colour 0's score, so entries for Them come out negative and a
            // board's total is a plain sum.
            PieceSquare[Them][piece][mb] = ValueOf({{at, TChessSquare{std::uint8_t(piece), 0}}});
        }
    }
    // The bonus for a pawn with its own rook on the home row of the same column is what remains
    // after both single values are removed: 636 - 116 - 504 = 16.
    const TChessSquare pawn{cpPawn, 1}, rook{cpRook, 1};
    PawnRook = ValueOf({{TPoint{2, 4}, pawn}, {TPoint{2, 0}, rook}}) -
               ValueOf({{TPoint{2, 4}, pawn}}) - ValueOf({{TPoint{2, 0}, rook}});
}

const TEvalTables EvalTables;

void TSearchBoard::Load(const TChessPosition& Position) {
    // Everything is marked OffBoard first and only the 64 real squares are cleared below, which
    // leaves the border marked.
    for (std::uint8_t& v : Sq) v = OffBoard;
    Occupied[Us] = Occupied[Them] = 0;
    Score = 0;
    for (auto& files : Pawns)
        for (std::uint8_t& n : files) n = 0;
    KingCount[Us] = KingCount[Them] = 0;
    King[Us] = King[Them] = 0;
    for (int i = 0; i < 64; ++i) Sq[MailboxOf[i]] = 0;
    for (int i = 0; i < 64; ++i) {
        const TChessSquare s = Position.Squares[i];
        if (s.Piece >= cpPawn && s.Piece <= cpKing)
            Put(s.Color == 1 ? Us : Them, MailboxOf[i], s.Piece);
    }
    // The lookup runs only for a side with exactly one king, since FindKing would keep just the
    // last one it meets.
    if (KingCount[Us] == 1) FindKing(Us);
    if (KingCount[Them] == 1) FindKing(Them);
    Rights = 0;
    for (int i = 0; i < 4; ++i)
        if (Position.CastlingRights[i] != 0) Rights |= std::uint8_t(1 << i);
    const TPoint ep = Position.EnPassant;
    const bool inside = ep.X >= 0 && ep.X < 8 && ep.Y >= 0 && ep.Y < 8;
    // 0 stands for no en-passant square, which is how Store recognises it.
    EnPassant = inside ? std::uint8_t(Mailbox(ep.X, ep.Y)) : 0;
}

// Empty squares come back with colour 0, whereas a position may keep colour 1 on them, so Load
// followed by Store need not compare equal to the source.
TChessPosition TSearchBoard::Store() const {
    TChessPosition p = EmptyPosition();
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = Sq[MailboxOf[i]];
        if (v != 0)
            p.Squares[i] =
                TChessSquare{std::uint8_t(v & 7), std::uint8_t((v & OwnBit[Us]) ? 1 : 0)};
    }
    for (int i = 0; i < 4; ++i) p.CastlingRights[i] = (Rights >> i) & 1;
    if (EnPassant != 0) p.EnPassant = TPoint{FileOf[EnPassant], RowOf[EnPassant]};
    return p;
}

void TSearchBoard::FindKing(int Side) {
    // b &= b - 1 clears the lowest set bit, so each occupied square is visited once.
    for (std::uint64_t b = Occupied[Side]; b != 0; b &= b - 1) {
        const int at = MailboxOf[std::countr_zero(b)];
        if ((Sq[at] & 7) == cpKing) King[Side] = std::uint8_t(at);
    }
}

} // namespace Search
