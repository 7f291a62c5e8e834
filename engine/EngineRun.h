// SPDX-License-Identifier: GPL-3.0-or-later
// The engine program as the driver runs it, one run at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ConsoleIO.h"

class TEngineFiles;

// Makes the console of each start of the engine: a child process, or a program in memory.
using TConsoleFactory = std::function<std::unique_ptr<TConsoleIO>()>;

// Frees a console of the engine's: silenced first, its program killed with its process group
// and reaped. Nothing is waited for but the killed program's end: the kill of a sandboxed
// program waits up to SandboxEndWait (2 s) for its sandbox to end, which it does at once; the
// console's two later kills (as it abandons the program, and as it reaps it) wait again only
// for a sandbox still there, and the reap waits for the program's end.
struct TEngineConsoleEnd {
    void operator()(TConsoleIO* Console) const;
};
// A console of the engine's; the program's end at a lost display kills every one alive.
using TEngineConsole = std::unique_ptr<TConsoleIO, TEngineConsoleEnd>;

// What the current run of the engine is doing.
enum class TRunState { Idle, Running, Ended };

// One run at a time of the engine program, each on a console from the factory, which passes
// the program's output on in chunks as they come and the text sent as it stands. A run that is
// replaced or let go is told to quit ("quit" twice) and retired (TRetiredEngine): it is killed
// with its process group if it has not ended after the grace period, and nobody waits for it. The
// engine's files in its folder are noted before the first start and cleaned once every
// run has ended.
class TEngineRun {
  public:
    // Runs CommandLine (words as SplitCommandWords reads them) in the current folder.
    TEngineRun(std::string CommandLine, TConsoleFactory Factory);
    // Lets the current run go, as Stop.
    ~TEngineRun();
    TEngineRun(const TEngineRun&) = delete;
    TEngineRun& operator=(const TEngineRun&) = delete;

    // The current run's output (an empty chunk may come at its end), error text and end
    // (after its last output), set before the start; the console calls the first two
    // itself. A run's end comes once, and never for a run that was let go.
    TReceiveEvent OnOutput;
    TReceiveEvent OnError;
    std::function<void()> OnEnded;

    // Starts a new run, letting the current one go; raises EOSError when the program cannot
    // start (the state is then Idle).
    void Start();
    // Tells the current run to quit and lets it go (the state is then Idle).
    void Stop();
    // Ends the current run at once, with its process group; it counts as ended.
    void Kill();
    TRunState State() const { return FState; }

    // Passes Text to the current run without blocking; raises EOSError, with EPIPE once the
    // program reads no more, and EBADF when no run is there.
    void Send(const std::string& Text);
    // The bytes sent to the current run that it has not taken yet.
    std::size_t Unsent() const;
    // True while output of the current run is on its way.
    bool OutputPending() const;
    // Lets the current run's output that comes too fast be dropped, or stops it.
    void AllowDropping(bool Allowed);
    // True once the current run reads its input no more (it closed it, or ended).
    bool InputClosed() const;

    // The engine's files noted before the first start; none before it.
    const TEngineFiles* Files() const { return FFiles.get(); }

    // How long a run that was let go may take to end after "quit" (2 s unless set).
    void SetQuitWait(std::chrono::milliseconds Wait) { FQuitWait = Wait; }
    std::chrono::milliseconds QuitWait() const { return FQuitWait; }

  private:
    std::string FCommandLine;
    TConsoleFactory FFactory;
    TEngineConsole FConsole;
    TRunState FState = TRunState::Idle;
    std::chrono::milliseconds FQuitWait{2000};
    // Held by every run, current or retired: the clean-up runs when the last lets go.
    std::shared_ptr<TEngineFiles> FFiles;
};
