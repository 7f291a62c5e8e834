// SPDX-License-Identifier: GPL-3.0-or-later
// The system's requests to end the program, taken on the main thread.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>

#include <QObject>

class QSocketNotifier;

// While it lives, SIGTERM, SIGINT and SIGHUP run OnSignal on the thread that made it (from
// that thread's event loop) instead of ending the program at once. One at a time; the
// handlers it replaced come back when it is destroyed. A signal that comes while an
// earlier one has waited longer than the patience for the event loop ends the program as
// if it were not handled, so that a stuck loop never makes the program deaf to them.
class TCloseSignals : public QObject {
  public:
    using TSignalEvent = std::function<void(int Signal)>;
    static constexpr std::chrono::milliseconds DefaultPatience{10'000};

    // Installs the handlers; raises std::system_error when the pipe cannot be made.
    explicit TCloseSignals(TSignalEvent OnSignal, QObject* Owner = nullptr,
                           std::chrono::milliseconds Patience = DefaultPatience);
    ~TCloseSignals() override;
    TCloseSignals(const TCloseSignals&) = delete;
    TCloseSignals& operator=(const TCloseSignals&) = delete;

  private:
    // Reads the signals noted by the handler and runs OnSignal for each.
    void Deliver();

    TSignalEvent FOnSignal;
    int FRead = -1;
    int FWrite = -1;
    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FPrevious[3] = {};
};
