// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent played by the Crafty engine driver.
#pragma once

#include "CraftyThinker.h"
#include "HardOpponent.h"

// Passes the game controller's calls to a TCraftyThinker started with it.
class TCraftyOpponent : public THardOpponent {
  public:
    // Starts crafty/crafty below the current folder; throws std::runtime_error when it cannot.
    TCraftyOpponent() = default;
    // Tells the engine to quit.
    ~TCraftyOpponent() override = default;

    void NewGame() override { FThinker.NewGame(); }
    void SendMove(TChessMove Move) override { FThinker.SendMove(Move); }
    void ReadReply(const TChessPosition& Position, TChessMove& Move) override {
        FThinker.ReadReply(Position, Move);
    }
    void CancelWait() override { FThinker.CancelWait(); }

    // The driver, for settings such as the reply timeout.
    TCraftyThinker& Thinker() { return FThinker; }

  private:
    TCraftyThinker FThinker;
};
