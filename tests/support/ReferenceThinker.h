// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in opponent read step by step, for tests and benchmarks: each node
// makes its moves on the position, flips it, lists the replies by move rules of
// its own and restores the position from a copy. TChessThinker2 must choose as it does.
#pragma once

#include <cstdint>
#include <memory>

#include "ChessMover.h"
#include "ChessPosition.h"
#include "ChessThinker2.h"

// The move list generator with move rules of its own, square by square, and its
// check and legality tests done by playing every candidate and generating all replies.
class TReferenceMover {
  public:
    TChessPosition* Position = nullptr;
    TChessMoveList* List = nullptr;

    // A new zero-filled list holding the pseudo-legal moves of APosition.
    std::unique_ptr<TChessMoveList> GenerateList(TChessPosition& APosition);
    // Restarts List with the pseudo-legal moves of colour 1: rows, then columns.
    void GenerateMoves();
    // Flips, generates the replies and looks for one landing on a king.
    bool InCheck();
    // Plays each move of AList, flips, generates the replies and refuses the move
    // when one lands on a king, or on F1/G1 after short castling, C1/D1 after long.
    void FilterLegal(TChessMoveList& AList);
    // The two-index exchange that puts captures first.
    static void CapturesFirst(TChessMoveList& AList);

  private:
    TChessSquare At(std::int32_t X, std::int32_t Y) const;
    // Empty or holding a piece of colour 0.
    bool Open(std::int32_t X, std::int32_t Y) const;
    // Adds the move from Origin by (Dx, Dy), Capture taken from the target.
    void AddMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy);
    // A king's or knight's step onto an open square inside the board.
    void StepMove(TPoint Origin, std::int32_t Dx, std::int32_t Dy);
    // One ray, up to the first piece met, that piece included when hostile.
    void SlideMoves(TPoint Origin, std::int32_t Dx, std::int32_t Dy);
    // Double step, single step, then each diagonal: capture, then en passant.
    void PawnMoves(TPoint Origin);
    // Eight steps, short castling, long castling.
    void KingMoves(TPoint Origin);
    // The moves of the colour-1 Piece on Origin in its fixed order.
    void PieceMoves(TPoint Origin, std::uint8_t Piece);
};

// The three-ply search with its one cut-off, as plainly as it can be written.
class TReferenceThinker {
  public:
    TChessPosition Position;
    std::int32_t CutOff = 0;
    std::int32_t MaxDepth = 3;
    TRootChoice LastChoice;

    // Scores each legal root move (captures first) and keeps Best and Second;
    // draws between them only when they are less than 50 apart.
    void ChooseMove(TChessMove& Result);
    // Flips, tries every reply (legal and captures first at Depth 1) and returns
    // the minimum; at Depth 1 the first minimum below CutOff ends the loop.
    std::int32_t MinScore(std::int32_t Depth);
    // Tries every pseudo-legal move in generation order and returns the maximum.
    std::int32_t MaxScore(std::int32_t Depth);
};
