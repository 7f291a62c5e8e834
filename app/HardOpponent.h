// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent as the game controller sees it.
#pragma once

#include "ChessPosition.h"

// An outside engine that answers the user's moves. Every operation may throw
// std::runtime_error (or a class derived from it) whose what() is fit for the user.
class THardOpponent {
  public:
    virtual ~THardOpponent() = default;

    // Tells the engine that a new game begins.
    virtual void NewGame() = 0;
    // Passes the user's move, board orientation; Capture is not read.
    virtual void SendMove(TChessMove Move) = 0;
    // Waits for the engine's answer and stores its coordinates in Move, flipped
    // orientation; Capture keeps the value passed in.
    virtual void ReadReply(const TChessPosition& Position, TChessMove& Move) = 0;
    // Makes a ReadReply in progress end at once with an error; nothing otherwise.
    virtual void CancelWait() {}
};
