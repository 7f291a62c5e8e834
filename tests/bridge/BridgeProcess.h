// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the crafty bridge for the tests: the program as a child process, or its core in a
// thread of the test with the waits the test chooses.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

#include "BridgeTimes.h"
#include "LineReader.h"

// Short waits, for the tests that sit them out: still ample for a scripted engine that
// answers at once.
TBridgeTimes QuickTimes();

struct TRunResult {
    std::string Out;
    std::string Err;
    int Status = -1; // exit status, or 128 + signal
};

class TBridgeProcess {
  public:
    TBridgeProcess() = default;
    ~TBridgeProcess();

    // Starts the bridge with the environment of the tests minus CHESS_UCI_ENGINE,
    // CHESSTERVIX_ENGINE*, FAKE_* and XDG_CONFIG_HOME (a missing folder instead), plus Env
    // ("NAME=value" entries, which replace those of the same name), in Folder (empty: the
    // tests' own working folder); Sandboxed, in the engines' sandbox as the game starts it,
    // where the system has one.
    void Start(const std::vector<std::string>& Env, const std::string& Folder = "",
               bool Sandboxed = false);
    // As Start, with the bridge's core run in a thread of this process with Times: the
    // environment of the test is set as the program's would be (the engine inherits it),
    // the working folder changes to Folder until Finish, and Signal asks the core to end
    // as a signal does.
    void StartInProcess(const std::vector<std::string>& Env, const TBridgeTimes& Times,
                        const std::string& Folder = "");
    // Writes Text to the bridge's standard input; false once the bridge has gone.
    bool Send(const std::string& Text);
    // Sends Signal to the bridge, not to its sandbox (in process, any signal is a stop
    // request).
    bool Signal(int Signal);
    // The next line of the bridge's standard output (LF removed); false at its end or
    // when none comes within 30 s.
    bool ReadLine(std::string& Line);
    // True once the bridge has ended, waiting at most Timeout without reading its output.
    bool EndsWithin(std::chrono::milliseconds Timeout);
    // What the bridge has written to standard error so far, once it is at least Bytes
    // long or nothing more comes within 30 s.
    std::string ReadError(std::size_t Bytes);
    // Closes the bridge's input, collects all its output (the lines read before
    // included, byte for byte) and its exit status.
    // A bridge that has not ended 30 s later is killed (and the status says so).
    TRunResult Finish();

  private:
    // Opens the pipes of the bridge's standard streams: the bridge's ends in Ends.
    void OpenPipes(int (&Ends)[3]);

    pid_t FPid = -1; // the bridge, or its sandbox
    bool FSandboxed = false;
    // The core's thread, its stop pipe's end to write to, its exit status and its end.
    std::thread FThread;
    int FStop = -1;
    std::atomic<int> FThreadStatus{-1};
    std::atomic<bool> FThreadEnded{false};
    std::string FFolderBefore;
    int FStatus = -1; // the wait status once the bridge has been reaped
    int FIn = -1, FOut = -1, FErr = -1;
    std::string FRaw;     // everything the bridge wrote to standard output
    std::string FPending; // what ReadLine has not taken yet
    std::string FErrRaw;  // everything the bridge wrote to standard error
};

// Runs the bridge once in Folder (in the sandbox when Sandboxed) with Input as its whole
// standard input.
TRunResult RunBridge(const std::string& Input, const std::vector<std::string>& Env,
                     const std::string& Folder = "", bool Sandboxed = false);
// As RunBridge, with the core in process and Times.
TRunResult RunBridgeInProcess(const std::string& Input, const std::vector<std::string>& Env,
                              const TBridgeTimes& Times, const std::string& Folder = "");

// A scratch folder under the system's temporary folder, removed with everything in it.
class TScratchDir {
  public:
    TScratchDir();
    ~TScratchDir();
    const std::string& Path() const { return FPath; }
    // The whole content of a file in the folder; empty when it is missing.
    std::string Read(const std::string& Name) const;

  private:
    std::string FPath;
};

// The log of a scripted engine: "pid <n>", "child <n>" for a child it started, and
// every line it read, in order.
class TEngineLog {
  public:
    explicit TEngineLog(std::string Path) : FPath(std::move(Path)) {}
    const std::string& Path() const { return FPath; }
    std::vector<std::string> Lines() const;
    std::vector<std::string> LinesStarting(const std::string& Prefix) const;
    // True when every engine the log names has ended and been reaped, and every child
    // of theirs has ended (a child may stay a zombie of a parent that does not reap).
    bool AllGone() const;
    // Removes the log, for the next run.
    void Clear() const;

  private:
    std::string FPath;
};
