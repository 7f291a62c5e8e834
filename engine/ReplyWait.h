// SPDX-License-Identifier: GPL-3.0-or-later
// The one wait of the engine driver: for the engine's answer, with the window's events
// handled meanwhile.
#pragma once

#include <chrono>
#include <functional>

class QEventLoop;

// How a wait ended.
enum class TWaitOutcome { Done, TimedOut, Cancelled };

// Waits on the owner's thread, handling its events, until a condition holds or a deadline
// passes. The condition is looked at again each time the wait is woken; the wait sleeps in
// between. It ends as cancelled when asked to, and when the application quits (its event
// loops then no longer run), so that it never spins.
class TReplyWait {
  public:
    TReplyWait() = default;
    TReplyWait(const TReplyWait&) = delete;
    TReplyWait& operator=(const TReplyWait&) = delete;

    // Handles events until Done() is true, Deadline passes or the wait is cancelled.
    TWaitOutcome Run(const std::function<bool()>& Done,
                     std::chrono::steady_clock::time_point Deadline);
    // Makes a wait in progress look at its condition again.
    void Wake();
    // Ends a wait in progress as cancelled; nothing otherwise.
    void Cancel();
    // True while Run is in progress.
    bool Active() const { return FActive; }

  private:
    QEventLoop* FLoop = nullptr;
    bool FActive = false;
    bool FCancelled = false;
    // The wait's own reasons to end its loop: a wake or its timer.
    bool FWoken = false;
};
