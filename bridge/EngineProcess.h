// SPDX-License-Identifier: GPL-3.0-or-later
// The engine program as a child process in a group of its own, spoken to line by line.
// Nothing written to it ever blocks: what its input pipe does not take at once waits here
// and goes out while the bridge reads the engine's output. Its standard error goes on to
// the bridge's, and its last words with the news of its end.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "EngineLink.h"
#include "LastWords.h"
#include "LineBuffer.h"
#include "WaitStop.h"
#include "WriteQueue.h"

class TEngineProcess {
  public:
    // Link's stop may cut every wait for the engine short, and its standard error goes on
    // to Link's; QuitGrace is how long the engine has to end after "quit" before its
    // group is killed.
    TEngineProcess(const TEngineLink& Link, std::chrono::milliseconds QuitGrace);
    ~TEngineProcess() { Stop(""); }
    TEngineProcess(const TEngineProcess&) = delete;
    TEngineProcess& operator=(const TEngineProcess&) = delete;

    // Starts Argv (program first, searched on PATH without a '/') with piped standard
    // streams; what it writes to standard error is passed on. Ends a running engine first.
    bool Start(const std::vector<std::string>& Argv, std::string& Error);
    bool Running() const { return FPid > 0; }
    // Queues one line with its LF and writes what the engine's input takes now; the rest
    // goes out during the next waits. False, with Error, when the engine is not running,
    // cannot be written to, or has left more than a megabyte unread.
    bool Send(std::string_view Line, std::string& Error);
    // Reads lines until Wanted accepts one (Line) or TimeoutMs ends the wait; What names
    // the awaited answer in the timeout's message. Overlong lines are passed over. What
    // is queued for the engine goes out meanwhile. The engine's end gives EndOfInput with
    // its last words in Error; a stop raises EBridgeStopped.
    TReadResult WaitFor(const std::function<bool(const std::string&)>& Wanted,
                        std::string_view What, int TimeoutMs, std::string& Line,
                        std::string& Error);
    // Sends QuitLine (unless empty), gives the engine Grace to read what waits for it and
    // to end, dropping its output meanwhile, then kills its whole process group and reaps
    // it. No stop cuts this short.
    void Stop(std::string_view QuitLine, std::chrono::milliseconds Grace);
    // As Stop, with the grace the engine was given at its start.
    void Stop(std::string_view QuitLine) { Stop(QuitLine, FQuitGrace); }

  private:
    // Waits up to TimeoutMs for output, or for room in the engine's input while bytes are
    // queued, and reads and writes what it can; the stop is watched when Watch is set.
    TReadResult Pump(int TimeoutMs, bool Watch);
    // Writes queued bytes while the engine's input takes them; false once it cannot be
    // written to.
    bool Flush();
    // Passes what the engine's standard error holds now on; false once it has ended.
    bool PassOnErrors();
    // "the engine ended", with its last words once its standard error has ended too.
    std::string EndText();

    TWaitStop* FStop;
    int FErrorOut;
    std::chrono::milliseconds FQuitGrace;
    pid_t FPid = -1;
    int FToEngine = -1;
    int FFromEngine = -1;
    int FErrorsFromEngine = -1;
    TWriteQueue FQueued;
    std::string FWriteError;
    TLineBuffer FLines;
    TLastWords FLastWords;
};
