// SPDX-License-Identifier: GPL-3.0-or-later
// The game the bridge keeps: the user plays White, the engine Black, and every move
// of either side must be one the program's own rules allow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ChessPosition.h"

enum class TGameState { WhiteToMove, BlackToMove, WhiteMated, BlackMated, Stalemate };

// The line that reports a finished game; empty while it goes on.
std::string GameOverText(TGameState State);

class TBridgeGame {
  public:
    TBridgeGame() { NewGame(); }

    // The initial position, White to move, move 1.
    void NewGame();
    // Starts the game from a FEN position with White to move; otherwise Reason says
    // why and nothing changes.
    bool SetBoard(std::string_view Fen, std::string& Reason);
    // Plays the user's coordinate move when the rules allow it; otherwise Reason says
    // why and nothing changes. A pawn reaching the last rank becomes a queen.
    bool PlayWhite(std::string_view Text, std::string& Reason);
    // Black's legal moves in the engine's coordinate text; promotions only to a queen.
    std::vector<std::string> BlackChoices() const;
    // Plays Black's move when it is one of BlackChoices; Text gets its announced form
    // (castling as O-O or O-O-O). False, with nothing changed, for any other move.
    bool PlayBlack(std::string_view Move, std::string& Text);

    TGameState State() const { return FState; }
    // The number of the move being played (Black's reply carries the same number).
    int MoveNumber() const { return FNumber; }
    // The FEN text the game started from; empty for the initial position.
    const std::string& StartFen() const { return FStartFen; }
    // Every move played since the start, in the engine's coordinate text.
    const std::vector<std::string>& History() const { return FHistory; }
    // The game's position, board orientation (White is colour 1).
    const TChessPosition& Position() const { return FPosition; }

  private:
    // The state for the side to move in Mover (colour 1): to move, mated or stalemate.
    static TGameState StateFor(const TChessPosition& Mover, bool White);

    TChessPosition FPosition;
    TGameState FState = TGameState::WhiteToMove;
    int FNumber = 1;
    std::string FStartFen;
    std::vector<std::string> FHistory;
};
