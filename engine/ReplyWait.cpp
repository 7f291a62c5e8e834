// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Each pass tests for a cancel, the condition and the deadline, then sleeps in a fresh event loop
// until Wake, the timer or the application's quitting ends it.
TWaitOutcome TReplyWait::Run(const std::function<bool()>& Done,
                             std::chrono::steady_clock::time_point Deadline) {
    FActive = true;
    FCancelled = false;
    TWaitOutcome Outcome = TWaitOutcome::TimedOut;
    for (;;) {
        // Tested first, so a cancel wins over a condition that also holds; the condition in turn
        // wins over a deadline just passed.
        if (FCancelled) {
            Outcome = TWaitOutcome::Cancelled;
            break;
        }
        if (Done()) {
            Outcome = TWaitOutcome::Done;
            break;
        }
        // Rounded up: 0.4 ms left sleeps 1 ms, where rounding down would give 0 and time out
        // early.
        const auto Left = std::chrono::ceil<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (Left <= std::chrono::milliseconds(0)) break;
        if (QCoreApplication::instance() == nullptr) {
            Outcome = TWaitOutcome::Cancelled;
            break;
        }
        QEventLoop Loop;
        QTimer Timer;
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, &Loop, [this] { Wake(); });
        Timer.start(Left);
        FLoop = &Loop;
        FWoken = false;
        const int Code = Loop.exec();
        // Loop dies with this pass, so a later Wake must not reach it through the pointer.
        FLoop = nullptr;
        // A loop that did not run, or that was ended from outside, means the application
        // is quitting.
        if (Code != 0 || !FWoken) {
            Outcome = TWaitOutcome::Cancelled;
            break;
        }
    }
    FActive = false;
    return Outcome;
}

void TReplyWait::Wake() {
    if (FLoop == nullptr) return;
    FWoken = true;
    FLoop->quit();
}

void TReplyWait::Cancel() {
    if (!FActive) return;
    FCancelled = true;
    Wake();
}
