// SPDX-License-Identifier: GPL-3.0-or-later
// The engine program as a child process in a group of its own, spoken to line by line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "LineReader.h"

class TEngineProcess {
  public:
    // StopFd (or -1) cuts every wait for the engine short when it becomes readable.
    explicit TEngineProcess(int StopFd) : FStopFd(StopFd) {}
    ~TEngineProcess() { Stop(""); }
    TEngineProcess(const TEngineProcess&) = delete;
    TEngineProcess& operator=(const TEngineProcess&) = delete;

    // Starts Argv (program first, searched on PATH without a '/') with piped input and
    // output; its standard error is this program's. Ends a running engine first.
    bool Start(const std::vector<std::string>& Argv, std::string& Error);
    bool Running() const { return FPid > 0; }
    // Writes one line with its LF.
    bool Send(std::string_view Line, std::string& Error);
    // Reads lines until Wanted accepts one (Line) or TimeoutMs ends the wait; What names
    // the awaited answer in the timeout's message. Overlong lines are passed over.
    TReadResult WaitFor(const std::function<bool(const std::string&)>& Wanted,
                        std::string_view What, int TimeoutMs, std::string& Line,
                        std::string& Error);
    // Sends QuitLine (unless empty), closes the engine's input, gives it two seconds to
    // end, then kills its whole process group and reaps it.
    void Stop(std::string_view QuitLine);

  private:
    int FStopFd;
    pid_t FPid = -1;
    int FToEngine = -1;
    int FFromEngine = -1;
    std::unique_ptr<TLineReader> FReader;
};
