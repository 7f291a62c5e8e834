// SPDX-License-Identifier: GPL-3.0-or-later
// How a move is made, once for every board: TChessPosition::MakeMove and the rules' board.
#pragma once

#include <cstdint>

#include "ChessPosition.h"

namespace MoveMaking {

// Indices of Board.DropRight: own long and short, then the other side's.
enum TRight : int { OwnLong = 0, OwnShort = 1, OtherLong = 2, OtherShort = 3 };

// Makes the move From-To of the side to move, unchecked: promotion to a queen,
// en passant, the double step's en-passant square, the castling rook, and the
// castling rights that king and rook moves and moves onto the far corners end.
// Board, in the mover's orientation (row 0 its home row), offers Square(x, y),
// Col, Row, Piece; Move(From, To, Promotes) and CopySquare(From, To), each
// emptying From; Clear; IsEnPassant, SetEnPassant, NoEnPassant; DropRight(TRight).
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
