// SPDX-License-Identifier: GPL-3.0-or-later
// The engine channel over the console process channel.
#pragma once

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

    void Start() override;
    void Send(const std::string& Text) override;
    std::size_t Unsent() const override;
    bool OutputPending() const override;

  private:
    std::string FCommandLine;
    std::unique_ptr<TConsoleIO> FConsole;
};
