// SPDX-License-Identifier: GPL-3.0-or-later
// Positions written in Forsyth-Edwards notation (FEN): reading with clear errors, and writing.
#pragma once

#include <string>
#include <string_view>

#include "ChessPosition.h"

// A position read from FEN. Board is in the board orientation (White is colour 1, ranks
// 1..8 are rows 0..7); its empty squares keep the colour bytes of the initial position.
// With Black to move the en-passant square lies on rank 3 of Board.
struct TFenPosition {
    TChessPosition Board;
    bool BlackToMove = false;
    int HalfMoves = 0;
    int MoveNumber = 1;

    // The position with the side to move as colour 1 (flipped when Black moves).
    TChessPosition ToMove() const;
};

// Reads a FEN line: four to six fields apart by blanks or tabs (missing counters read as
// 0 and 1). Any placement of pieces is read; CheckFenPosition asks whether it can stand.
// On failure Error says what is wrong and Result is unchanged.
bool ParseFen(std::string_view Line, TFenPosition& Result, std::string& Error);

// Checks that a position read from FEN can stand on a board: one king a side, at most
// 16 pieces and 8 pawns a side, no pawn on the first or last rank, castling rights
// matching a king and rook on their home squares, and an en-passant square that a pawn
// of the side not to move has just passed in a double step. Error says what is wrong.
// Whether the side not to move is in check is a question for the rules.
bool CheckFenPosition(const TFenPosition& Position, std::string& Error);

// The six fields of Position, one blank apart, as ParseFen reads them back.
std::string WriteFen(const TFenPosition& Position);
