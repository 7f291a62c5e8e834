// SPDX-License-Identifier: GPL-3.0-or-later
// The engine channel over the console process channel.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "EngineChannel.h"

class TConsoleIO;

// Runs CommandLine (words as SplitCommandWords reads them) in the current folder through a
// TConsoleIO that passes every chunk of output on unsplit.
class TConsoleChannel : public TEngineChannel {
  public:
    explicit TConsoleChannel(std::string CommandLine);
    // Terminates a program still running, without waiting.
    ~TConsoleChannel() override;

    // Kills the programs of every channel alive in this program, each with its process
    // group, and waits for their ends, Wait at most in all; for a program that ends without
    // its destructors. Nothing is reaped: the channels still do that.
    static void KillAll(std::chrono::milliseconds Wait);

    void Start() override;
    void Send(const std::string& Text) override;
    std::size_t Unsent() const override;
    bool OutputPending() const override;
    bool InputClosed() const override;
    void AllowDropping(bool Allowed) override;

  private:
    std::string FCommandLine;
    std::unique_ptr<TConsoleIO> FConsole;
};
