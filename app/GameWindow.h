// SPDX-License-Identifier: GPL-3.0-or-later
// The few services of the main window that the game controller uses.
#pragma once

#include <functional>
#include <string>

#include "ChessPosition.h"

// What the game controller needs of the window: the board's busy pointer, position,
// last move and hand-off flag, the news of the reply, the move log, the message box, the
// level marks and a later call from the event loop.
class TGameWindow {
  public:
    virtual ~TGameWindow() = default;

    // Shows the hourglass over the board (true) or the normal pointer (false); only a
    // display of the controller's busy state, never read back.
    virtual void SetBoardBusy(bool Busy) = 0;
    // The game's position, board orientation (White is colour 1).
    virtual const TChessPosition& BoardPosition() const = 0;
    // Makes Position the game's position and repaints the board.
    virtual void SetBoardPosition(const TChessPosition& Position) = 0;
    // The user's last move as the board holds it; Capture is always 0.
    virtual TChessMove BoardLastMove() const = 0;
    // True after the user's legal move, until ClearLastMove.
    virtual bool ComputerToMove() const = 0;
    // Forgets the last move, lowers ComputerToMove and repaints the board.
    virtual void ClearLastMove() = 0;
    // The computer's reply Move (board orientation) has been made from Before and is on the
    // board.
    virtual void ReplyMade(const TChessPosition& Before, const TChessMove& Move) = 0;
    // Adds one line (UTF-8) at the end of the move log.
    virtual void AppendLog(const std::string& Line) = 0;
    // Empties the move log.
    virtual void ClearLog() = 0;
    // Modal box captioned "Шахматы" with Text (UTF-8) and an OK button; returns when closed.
    virtual void ShowMessage(const std::string& Text) = 0;
    // True when "Сложный (Crafty)" carries the check mark.
    virtual bool HardLevel() const = 0;
    // Puts the check mark on the hard level (true) or the easy one (false).
    virtual void SetHardLevel(bool Hard) = 0;
    // Closes the window; used when a close asked for during a reply is carried out.
    virtual void CloseWindow() = 0;
    // Runs Call from the window's event loop, once the handler now running has returned
    // (so that news from the engine is handled outside the engine's own calls).
    virtual void CallLater(std::function<void()> Call) = 0;
};
