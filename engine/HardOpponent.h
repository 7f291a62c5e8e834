// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent as the game controller sees it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ChessPosition.h"

// An outside engine that answers the user's moves. Every operation may throw
// std::runtime_error (or a class derived from it) whose what() is fit for the user.
class THardOpponent {
  public:
    virtual ~THardOpponent() = default;

    // Set by the game controller. The engine failed on its own between the controller's
    // calls; Message is for the user. Called from the window's event loop, never inside a
    // call of the controller's, at most once.
    std::function<void(const std::string& Message)> OnFailed;
    // Set by the game controller. The engine's notes for the user, one a line, as they come;
    // called as OnFailed is.
    std::function<void(const std::vector<std::string>& Notes)> OnNotes;

    // Tells the engine that a new game begins.
    virtual void NewGame() = 0;
    // Passes the user's move, board orientation; Capture is not read.
    virtual void SendMove(TChessMove Move) = 0;
    // Waits for the engine's answer and stores its coordinates in Move, flipped orientation;
    // Capture keeps the value passed in. True with the answer; false, Move untouched, when
    // the wait was cancelled or the application is quitting.
    virtual bool ReadReply(const TChessPosition& Position, TChessMove& Move) = 0;
    // Makes a ReadReply in progress end at once as cancelled; nothing otherwise.
    virtual void CancelWait() = 0;
};
