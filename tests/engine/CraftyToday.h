// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for today's Crafty (25.x) as the driver meets it: prompts without line ends,
// search lines ended by a bare CR, variation lines that name moves, the answer on a line
// of its own without any ESC code, "new" refused with a notice while the old game goes
// on, "Illegal move: ..." for a move it does not take, and a resignation line that still
// comes with a move. It plays the listed replies, or else its first legal move.
#pragma once

#include <string>
#include <vector>

#include "ChessPosition.h"

class TCraftyToday {
  public:
    // Replies: coordinate texts (e7e5) played in turn while they are legal; ResignAt: the
    // number of the move before whose answer it resigns (0: never).
    explicit TCraftyToday(std::vector<std::string> Replies = {}, int ResignAt = 0);

    // What it writes at start, chunk by chunk.
    std::vector<std::string> Begin() const;
    // What it writes for one input line (without its line end), chunk by chunk; Quit is
    // set for "quit".
    std::vector<std::string> Input(const std::string& Line, bool& Quit);

  private:
    // The prompt before the next input: "White(<n>): ".
    std::string Prompt() const;
    // Plays the user's Text if legal; the chunks of the answer or of the refusal.
    std::vector<std::string> PlayUser(const std::string& Text);
    // The engine's move in the board orientation.
    TChessMove ChooseReply();
    // Text as the engine writes it in long notation: Nb8c6, e5xd4, O-O, e2e1=Q, Qd8h4#.
    std::string LongText(const TChessMove& Move) const;

    TChessPosition FGame;
    std::vector<std::string> FReplies;
    std::size_t FNextReply = 0;
    int FResignAt;
    int FMoveNumber = 1;
    std::string FMoveTime = "3.00";
};
