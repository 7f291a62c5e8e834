// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the game: the moves, the pieces and every refusal.
#pragma once

#include <QString>

#include "ChessPosition.h"
#include "MoveEntry.h"

namespace MoveSpeech {

// The notice of a move made in Before (board orientation): side, piece, from and to, a capture
// with the piece taken, castling by name, en passant, promotion, then "шах", "мат" or "пат" for
// the position after it. Black moves when BlackMoved (Move in board orientation then).
//   "Белые: пешка E2–E4", "Чёрные: слон G4 берёт ферзя D1, шах", "Белые: рокировка в короткую
//   сторону", "Белые: пешка E5 берёт пешку D6 на проходе", "Белые: пешка E7–E8, превращается в
//   ферзя, мат"; English "White: pawn E2–E4", "Black: bishop G4 takes queen D1, check".
QString Move(const TChessPosition& Before, const TChessMove& Move, bool BlackMoved);
// The key p: White's pieces, then Black's, by kind (king, queen, rooks, bishops, knights,
// pawns) with their squares: "Белые: король E1, ферзь D1, ладьи A1, H1, ... Чёрные: ...".
QString Pieces(const TChessPosition& Position);
// The key m: the moves of White's piece on Square ("конь G1: F3, H3"), or why there is none
// (PickRefusal's words).
QString MovesOf(const TChessPosition& Position, TPoint Square);
// Why a pick on Square picks nothing: "пустое поле", "это фигура чёрных", "у ладьи A1 нет
// ходов"; empty when the pick is allowed.
QString PickRefusal(const TChessPosition& Position, TPoint Square);
// Why a drop of the piece picked on From onto To makes no move: "ферзь D1 туда не ходит",
// "король под шахом" (the move would leave White's king attacked); empty when it is legal.
QString DropRefusal(const TChessPosition& Position, TPoint From, TPoint To);
// Why a typed move was refused, in a few words, with "неверный ход" for Junk; names both
// pieces for Ambiguous ("туда могут пойти кони B1 и F3").
QString EntryRefusal(const TMoveEntry& Entry);
// The game's end in Position with White to move, for the key s: "мат, чёрные выиграли",
// "пат, ничья"; empty while the game goes on. And with Black to move after White's move
// (BlackToMove): "мат, белые выиграли", "пат, ничья".
QString GameEnd(const TChessPosition& Position, bool BlackToMove);

} // namespace MoveSpeech
