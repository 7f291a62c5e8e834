// SPDX-License-Identifier: GPL-3.0-or-later
// How a move is applied, defined once for every board of the program: the
// 8x8 TChessPosition (MakeMove) and the rules' 10x12 mailbox (MoveRules::Play,
// which the search board uses too). A pawn reaching the far row becomes a queen;
// a pawn moving onto the en-passant square takes the piece one row behind it; a
// double step leaves the square it passed as the new en-passant square; a king
// moving from E to G or C takes the rook from H to F or from A to D; a king move
// ends both own castling rights, a rook leaving A or H the right on its side, and
// any move onto the far corners the other side's right there.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

namespace MoveMaking {

// Indices of Board.DropRight: own long and short, then the other side's.
enum TRight : int { OwnLong = 0, OwnShort = 1, OtherLong = 2, OtherShort = 3 };

// Applies the move From-To of the side to move without checking it. Board gives,
// in the mover's orientation (row 0 its home row, row 7 the far one):
//   Square(x, y), Col(square), Row(square), Piece(square) (the piece code);
//   Move(From, To, Promotes): the piece on From onto To (a queen of the mover
//     when Promotes), From emptied;
//   Clear(square); CopySquare(From, To): From's content onto To, From emptied;
//   IsEnPassant(square), SetEnPassant(square), NoEnPassant(), DropRight(TRight).
template <class Board> void Apply(Board& b, int From, int To) {
    const std::uint8_t piece = b.Piece(From);
    const bool pawn = piece == cpPawn;
    const bool enPassant = pawn && b.IsEnPassant(To);
    b.Move(From, To, pawn && b.Row(To) == 7);
    if (enPassant) b.Clear(b.Square(b.Col(To), b.Row(To) - 1));
    if (pawn && b.Row(From) == 1 && b.Row(To) == 3)
        b.SetEnPassant(b.Square(b.Col(From), 2));
    else
        b.NoEnPassant();
    if (piece == cpKing) {
        if (From == b.Square(4, 0)) {
            if (b.Col(To) == 6)
                b.CopySquare(b.Square(7, 0), b.Square(5, 0));
            else if (b.Col(To) == 2)
                b.CopySquare(b.Square(0, 0), b.Square(3, 0));
        }
        b.DropRight(OwnLong);
        b.DropRight(OwnShort);
    }
    if (To == b.Square(0, 7)) b.DropRight(OtherLong);
    if (To == b.Square(7, 7)) b.DropRight(OtherShort);
    if (piece == cpRook) {
        if (From == b.Square(0, 0)) b.DropRight(OwnLong);
        if (From == b.Square(7, 0)) b.DropRight(OwnShort);
    }
}

} // namespace MoveMaking
