// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's opponent played by the Crafty engine driver.
#pragma once

#include <utility>

#include "CraftyThinker.h"
#include "HardOpponent.h"

// Passes the game controller's calls to a TCraftyThinker started with it, and the driver's
// news to the controller.
class TCraftyOpponent : public THardOpponent {
  public:
    // Starts the engine as Settings say; throws std::runtime_error when it cannot.
    explicit TCraftyOpponent(TCraftySettings Settings = {}) : FThinker(std::move(Settings)) {
        FThinker.OnFailed = [this](const std::string& Message) {
            if (OnFailed) OnFailed(Message);
        };
        FThinker.OnNotes = [this](const std::vector<std::string>& Notes) {
            if (OnNotes) OnNotes(Notes);
        };
    }

    void NewGame() override { FThinker.NewGame(); }
    void SendMove(TChessMove Move) override { FThinker.SendMove(Move); }
    TReplyOutcome ReadReply(const TChessPosition& Position, TChessMove& Move) override {
        return FThinker.ReadReply(Position, Move) ? TReplyOutcome::Answered
                                                  : TReplyOutcome::Cancelled;
    }
    void CancelWait() override { FThinker.CancelWait(); }

  private:
    TCraftyThinker FThinker;
};
