// SPDX-License-Identifier: GPL-3.0-or-later
// The hard level's engine in memory, for the tests of the controller and the window.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HardOpponent.h"

class TFakeEngine;

// What the fake engines did, kept by the test after they are gone.
struct TEngineLog {
    // The engine made last, while it exists; null once it has ended.
    TFakeEngine* Live = nullptr;
    int Made = 0;
    int Ended = 0;
    int NewGames = 0;
    int Replies = 0;
    int Cancels = 0;
    std::vector<TChessMove> Sent;
};

// An engine that answers with Reply (flipped orientation; E7-E5 unless set), or throws
// Failure where told to. DuringWait runs inside ReadReply, before it answers; a CancelWait
// made meanwhile makes that wait end as cancelled.
class TFakeEngine : public THardOpponent {
  public:
    TChessMove Reply{4, 1, 4, 3, 0};
    // "NewGame", "SendMove" or "ReadReply".
    std::string FailIn;
    std::string Failure = "Движок Crafty перестал отвечать.";
    std::function<void()> DuringWait;

    explicit TFakeEngine(TEngineLog& ALog) : FLog(ALog) {
        ++FLog.Made;
        FLog.Live = this;
    }
    ~TFakeEngine() override {
        ++FLog.Ended;
        if (FLog.Live == this) FLog.Live = nullptr;
    }

    void NewGame() override {
        FailWhen("NewGame");
        ++FLog.NewGames;
    }
    void SendMove(TChessMove Move) override {
        FailWhen("SendMove");
        FLog.Sent.push_back(Move);
    }
    bool ReadReply(const TChessPosition&, TChessMove& Move) override {
        ++FLog.Replies;
        FWaiting = true;
        if (DuringWait) DuringWait();
        FWaiting = false;
        FailWhen("ReadReply");
        if (std::exchange(FCancelled, false)) return false;
        Move.FromX = Reply.FromX;
        Move.FromY = Reply.FromY;
        Move.ToX = Reply.ToX;
        Move.ToY = Reply.ToY;
        return true;
    }
    void CancelWait() override {
        ++FLog.Cancels;
        FCancelled = FCancelled || FWaiting;
    }

  private:
    TEngineLog& FLog;
    bool FWaiting = false;
    bool FCancelled = false;

    void FailWhen(const std::string& Where) {
        if (FailIn == Where) throw std::runtime_error(Failure);
    }
};
