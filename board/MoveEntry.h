// SPDX-License-Identifier: GPL-3.0-or-later
// A move typed as text, in coordinates or in algebraic notation, read as White's move.
#pragma once

#include <QString>
#include <vector>

#include "ChessPosition.h"

// Why a typed text names no move of White's.
enum class TEntryFault {
    None,         // Move is White's legal move
    Junk,         // not a move text at all
    NoPiece,      // the source square (coordinates) is empty
    NotYourPiece, // the source square holds a Black piece
    CannotGo,     // the piece named (coordinates, or SAN with a unique piece) cannot go there
    NoneCanGo,    // SAN: no piece of that kind can go there
    KingInCheck,  // the move would leave (or keep) White's king in check
    Ambiguous,    // SAN: two or more pieces of that kind can go there (Candidates)
};

// What a typed text was read as: a legal move of White's, or the fault and what was named.
struct TMoveEntry {
    TEntryFault Fault = TEntryFault::Junk;
    TChessMove Move{};              // Fault None: the legal move, exactly as the rules list it
    TChessPiece Piece = cpEmpty;    // the piece kind that moves or was named, where known
    TPoint From{-1, -1};            // the source square, where known
    TPoint Target{-1, -1};          // the target square, where known
    std::vector<TPoint> Candidates; // Ambiguous: the squares of the pieces that could go, by rank
                                    // from 1 and then by file
};

namespace MoveEntry {

// The Latin keys of a text typed on a Russian (ЙЦУКЕН) layout: "у2у4" -> "e2e4",
// "Тf3"/"ТА3" -> "Nf3", "№" -> "#"; Latin text is returned as it is.
QString Latin(const QString& Typed);
// True when Text (after Latin) is one square alone, "e4": the board jumps the focus there.
bool IsSquare(const QString& Text);
// Reads Text (after Latin) as a move of White in Position (board orientation, White to move):
// coordinates "e2e4", "e2-e4", "e2–e4", "E2:E4", "e2xe4", "e7e8q"; SAN "e4", "Nf3", "exd5",
// "Bxf7+", "Nbd2", "R1e2", "Qh4e1", "O-O", "O-O-O", "0-0", "e8=Q", "e8Q"; trailing "+", "#",
// "!", "?" marks and "e.p." ignored; case of the piece letters as in SAN (a lowercase "b" is the
// file, "B" the bishop; "bxc3" is the pawn; "nf3" is the knight). Castling written "e1g1" is
// castling too. A promotion to another piece than the queen is still read, and the queen is
// what is played, as on the board.
TMoveEntry Read(const QString& Text, const TChessPosition& Position);
// The verdict on White's move From-To in Position, as Read gives it for coordinates: None with
// the legal move, NoPiece, NotYourPiece, CannotGo or KingInCheck.
TMoveEntry Judge(const TChessPosition& Position, TPoint From, TPoint To);

} // namespace MoveEntry
