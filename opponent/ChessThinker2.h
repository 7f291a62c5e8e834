// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in opponent: a three-ply minimax over the move lists of TChessMover,
// choosing the best move or, when the runner-up is close, the runner-up at random.
#pragma once

#include <cstdint>

#include "ChessMover.h"
#include "ChessPosition.h"
#include "Random.h"
#include "SearchScore.h"

// What the last ChooseMove found at the root.
struct TRootChoice {
    std::int32_t Count = 0; // legal moves of colour 1
    std::int32_t Best = -Search::Infinity;
    std::int32_t Second = -Search::Infinity;
    std::int32_t BestIndex = 0;
    std::int32_t SecondIndex = 0;
    TChessMove BestMove;
    TChessMove SecondMove;
    bool Drawn = false; // Random was asked
};

class TChessThinker2 {
  public:
    // The caller Assigns and Flips the position to answer into it; it is never changed.
    TChessPosition Position;
    // While a root move is searched: the second-best root score so far.
    std::int32_t CutOff = 0;
    // The level at which Evaluate is returned instead of searching.
    std::int32_t MaxDepth = 3;
    // The root's findings of the last ChooseMove.
    TRootChoice LastChoice;

    TChessThinker2();
    virtual ~TChessThinker2();

    // Writes the chosen legal move of colour 1 into Result; leaves it untouched
    // when there is none. Draws from Random only when Best and Second are close.
    void ChooseMove(TChessMove& Result);
    // The score of the level where colour 0 replies to Position. At Depth 1 only
    // its legal replies count, captures first, and it stops at the first minimum below CutOff.
    std::int32_t MinScore(std::int32_t Depth);
    // The score of the level where colour 1 of Position moves again.
    std::int32_t MaxScore(std::int32_t Depth);

  private:
    // Scores every root move of List into LastChoice's Best and Second; CutOff is
    // Second while a move is searched.
    void ScoreRootMoves(const TChessMoveList& List);
};
