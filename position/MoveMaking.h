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
// Board, in the mover's orientation (row 0 its home row), offers Square(X, Y),
// Col, Row, Piece; Move(From, To, Promotes) and CopySquare(From, To), each
// emptying From; Clear; IsEnPassant, SetEnPassant, NoEnPassant; DropRight(TRight).
template <class Board> void Apply(Board& B, int From, int To) {
    const std::uint8_t piece = B.Piece(From);
    const bool pawn = piece == cpPawn;
    const bool enPassant = pawn && B.IsEnPassant(To);
    B.Move(From, To, pawn && B.Row(To) == 7);
    if (enPassant) B.Clear(B.Square(B.Col(To), B.Row(To) - 1));
    if (pawn && B.Row(From) == 1 && B.Row(To) == 3)
        B.SetEnPassant(B.Square(B.Col(From), 2));
    else
        B.NoEnPassant();
    if (piece == cpKing) {
        if (From == B.Square(4, 0)) {
            if (B.Col(To) == 6)
                B.CopySquare(B.Square(7, 0), B.Square(5, 0));
            else if (B.Col(To) == 2)
                B.CopySquare(B.Square(0, 0), B.Square(3, 0));
        }
        B.DropRight(OwnLong);
        B.DropRight(OwnShort);
    }
    if (To == B.Square(0, 7)) B.DropRight(OtherLong);
    if (To == B.Square(7, 7)) B.DropRight(OtherShort);
    if (piece == cpRook) {
        if (From == B.Square(0, 0)) B.DropRight(OwnLong);
        if (From == B.Square(7, 0)) B.DropRight(OwnShort);
    }
}

} // namespace MoveMaking
