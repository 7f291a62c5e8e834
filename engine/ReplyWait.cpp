// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Sleeps in nested event loops until a condition holds, the deadline passes or the wait is
// cancelled, testing again after each wake. Wake and Cancel reach the sleeping loop through FLoop,
// which is set only around exec, so handlers run by that loop may call them. The flags are reset
// on entry, so a Cancel made before Run has no effect.
TWaitOutcome TReplyWait::Run(const std::function<bool()>& Done,
                             std::chrono::steady_clock::time_point Deadline) {
    FActive = true;
    FCancelled = false;
    TWaitOutcome outcome = TWaitOutcome::TimedOut;
    for (;;) {
        if (FCancelled) {
            outcome = TWaitOutcome::Cancelled;
            break;
        }
        if (Done()) {
            outcome = TWaitOutcome::Done;
            break;
        }
        // Rounded up, so 0.4 ms left still sleeps 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0)) break;
        if (QCoreApplication::instance() == nullptr) {
            outcome = TWaitOutcome::Cancelled;
            break;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [this] { Wake(); });
        timer.start(left);
        FLoop = &loop;
        // Cleared before each exec, so that a quit from outside can be told from Wake.
        FWoken = false;
        const int code = loop.exec();
        FLoop = nullptr;
        // A loop that did not run, or that was ended from outside, means the application
        // is quitting.
        if (code != 0 || !FWoken) {
            outcome = TWaitOutcome::Cancelled;
            break;
        }
    }
    FActive = false;
    return outcome;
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
