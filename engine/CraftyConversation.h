// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation with a Crafty-like engine: what the driver tells it and how it reads
// the engine's output.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ChessPosition.h"
#include "CraftyReply.h"

// Where the engine's game stands since its start or its last "new": the initial game
// untouched, a game begun (moves played, or another position set up), or "new" after one.
enum class TGameStage { Fresh, Begun, Renewed };

// The driver's side of the conversation, for one engine at a time. It follows the game the
// engine was told about (board orientation), so that a promotion goes out with its piece
// and an answer is known by the number of the move it answers, and it learns from the
// output whether the engine implements "new".
class TCraftyConversation {
  public:
    // Setup: the lines each start of the engine is set up with.
    explicit TCraftyConversation(std::vector<std::string> Setup);

    const std::vector<std::string>& Setup() const { return FSetup; }
    // The move time of the last "st" line of the set-up (3 s when there is none).
    std::chrono::milliseconds MoveTime() const;

    // A fresh start of the engine: the set-up's game, nothing read. The game is the initial
    // one unless a "setboard <FEN>" line of the set-up reads with White to move: the last
    // such line gives the position, and the answers are numbered from its move number on.
    void Restarted();
    // The line that starts a new game ("new"); the game is the initial one from then on.
    std::string NewGameLine();
    // The line of the user's move (board orientation): e2e4, or e7e8q for a promotion. The
    // game goes on with it, and the output before it is dropped.
    std::string MoveLine(const TChessMove& Move);
    // The line that puts the engine back on the game's position ("setboard <FEN>", White to
    // move) when an answer of its under-promoted (the game made a queen of the pawn), and
    // "" otherwise; due before the next move's line.
    std::string ResyncLine();
    // True when the engine does not implement "new" and its game is not the initial one
    // (for a new game, or for a move after a "new" it has refused): a fresh start is due.
    bool FreshStartDue(bool ForNewGame) const;

    // Takes a chunk of the engine's output.
    void Receive(const std::string& Chunk);
    // The answer or refusal to the last move, so far.
    TReplyScan Scan();
    // The move whose answer is awaited, and its number; empty once it is answered.
    const TAwaitedReply& Awaited() const { return FAwaited; }
    // The output collected since the last move.
    std::size_t Unread() const { return FOutput.size(); }
    // The engine's answer Text as a move, flipped orientation, after which the game goes on
    // (a promotion makes a queen, whatever piece Text names); raises EEngineError when Text
    // does not name a move on the board.
    TChessMove Answer(const std::string& Text);

  private:
    std::vector<std::string> FSetup;
    TChessPosition FGame;
    TGameStage FStage = TGameStage::Fresh;
    // White's moves since the game began: the number of the answer awaited.
    int FMoves = 0;
    TAwaitedReply FAwaited;
    std::string FOutput;
    TScanPoint FScanAt;
    // The end of the output, where the notice about "new" may have begun.
    std::string FTail;
    // The engine has said that it does not implement "new".
    bool FNewRefused = false;
    // The engine's board differs from the game's: its pawn became another piece than a queen.
    bool FOutOfStep = false;
};
