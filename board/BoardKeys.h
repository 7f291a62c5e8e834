// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys ask of the board: focus moves, typed square names, pick and put back.
#pragma once

#include <QString>
#include <Qt>

#include "ChessPosition.h"

// What one key press asks of the board.
enum class TBoardCommand {
    None,    // not a key of the board's
    Typing,  // a file letter, waiting for its rank digit
    Focus,   // move the focus square to Square
    Click,   // pick up or put down on the focus square, as a click there does
    PutBack, // put the picked piece back
};

// A command and the square it goes to; Square is (-1, -1) unless Command is Focus.
struct TBoardKeyAction {
    TBoardCommand Command = TBoardCommand::None;
    TPoint Square{-1, -1};
    friend bool operator==(const TBoardKeyAction&, const TBoardKeyAction&) = default;
};

// Reads the key presses made on the board. The arrows move the focus square one step and
// stop at the edge (Up goes toward rank 8); a file letter and then a rank digit ("e4")
// jump to that square, the letters also typed on a Russian layout (у4), a Shift pressed
// between them left out; Space and Enter click the focus square; Escape puts a picked
// piece back. Keys held with Ctrl, Alt or Meta are left to the window.
class TBoardKeys {
  public:
    // The command of Key, typed as Text with Modifiers, while the focus square is Focus.
    TBoardKeyAction Read(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                         TPoint Focus);
    // Forgets a file letter typed without its digit.
    void Reset() { PendingFile = -1; }

  private:
    // The column of a file letter typed before, or -1.
    int PendingFile = -1;
};
