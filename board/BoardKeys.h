// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys ask of the board: focus moves, typed moves and squares, picks, spoken answers.
#pragma once

#include <QString>
#include <Qt>

#include "ChessPosition.h"

// What one key press asks of the board.
enum class TBoardCommand {
    None,           // not a key of the board's
    Typing,         // a character added to the typed text, which is no square alone
    Focus,          // move the focus square to Square
    Click,          // pick up or put down on the focus square, as a click there does
    PutBack,        // put the picked piece back
    Play,           // play the typed text (Text) as a move
    Erase,          // the typed text's last character taken back
    Clear,          // the typed text cleared
    SpeakPieces,    // say where the pieces are
    SpeakLastMoves, // say the last two moves again
    SpeakState,     // say the state of the game
    SpeakMoves,     // say the moves of the piece on the focus square
};

// A command with its square (Focus) or its text (Play); Square is (-1, -1) and Text empty
// otherwise.
struct TBoardKeyAction {
    TBoardCommand Command = TBoardCommand::None;
    TPoint Square{-1, -1};
    QString Text;
    friend bool operator==(const TBoardKeyAction&, const TBoardKeyAction&) = default;
};

// Reads the key presses made on the board. The arrows move the focus square one step and
// stop at the edge (Up goes toward rank 8); Home and End go to the ends of the rank, Page Up
// and Page Down to the ends of the file, Ctrl+Home to A8 and Ctrl+End to H1. The characters
// of a move (Latin, or the same keys on a Russian layout) make a typed text: when it is one
// square alone ("e4", "у4") the focus jumps there, a Shift pressed between them left out;
// Backspace takes its last character back, Escape clears it, Enter plays it. Space, and Enter
// with nothing typed, click the focus square; Escape with nothing typed puts a picked piece
// back. The keys p, l, s and m (з, д, ы, ь on a Russian layout), which no move contains, ask
// for the pieces, the last moves, the game's state and the focus piece's moves, and leave the
// typed text as it is; only a p after the "e." of an en-passant mark ("exd6e.p.") is typed. Any
// other key of the board's drops the typed text; keys held with Ctrl, Alt or Meta, but Ctrl+Home
// and Ctrl+End, are left to the window.
class TBoardKeys {
  public:
    // The command of Key, typed as Text with Modifiers, while the focus square is Focus.
    TBoardKeyAction Read(int Key, Qt::KeyboardModifiers Modifiers, const QString& Text,
                         TPoint Focus);
    // The text typed so far.
    const QString& Typed() const { return FTyped; }
    // Forgets the typed text.
    void Reset() { FTyped.clear(); }

  private:
    QString FTyped;

    // The command of a key without Ctrl, Alt or Meta that types no character.
    TBoardKeyAction ReadKey(int Key, TPoint Focus);
    // The command of a typed character; None when it is no key of the board's.
    TBoardKeyAction ReadCharacter(const QString& Text);
};
