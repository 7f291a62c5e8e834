// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRun.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QtGlobal>

#include "ChildProcess.h"
#include "EngineFiles.h"
#include "OSError.h"
#include "RetiredEngine.h"

namespace {

// How long the engines killed at an end without destructors may take to end.
constexpr std::chrono::milliseconds ExitWait{500};

// The engines' consoles alive in this program.
std::mutex LiveLock;
// Never destroyed: an exit handler may look at it after the static objects are gone.
std::vector<TConsoleIO*>& Live() {
    static auto* const consoles = new std::vector<TConsoleIO*>;
    return *consoles;
}

// Counts Console among the live ones and hands it out.
TEngineConsole Hold(std::unique_ptr<TConsoleIO> Console) {
    const std::lock_guard<std::mutex> guard(LiveLock);
    Live().push_back(Console.get());
    return TEngineConsole(Console.release());
}

// Kills the programs of every console alive, each with its process group, and waits for
// their ends, Wait at most in all; for a program that ends without its destructors.
// Nothing is reaped: the consoles still do that.
void KillAll(std::chrono::milliseconds Wait) {
    std::vector<pid_t> programs;
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        for (const TConsoleIO* console : Live())
            if (console->ProcessId() > 0) programs.push_back(console->ProcessId());
    }
    for (const pid_t program : programs) KillProcessGroup(program);
    const auto deadline = std::chrono::steady_clock::now() + Wait;
    for (const pid_t program : programs)
        WaitForExit(program, std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now()));
}

// At an end of the program that skips the destructors (exit() from a library, as Qt's on a
// lost display connection, or a fatal message of Qt's before its abort): the engines still
// running are killed, and their files put back. Once, on the first thread to get here.
void EndEnginesAtExit() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    KillAll(ExitWait);
    TEngineFiles::CleanAll();
}

// The message handler in place before ours.
QtMessageHandler PreviousHandler = nullptr;

// Passes each message on; a fatal one, after which Qt aborts, first ends the engines.
void EndEnginesOnFatal(QtMsgType Type, const QMessageLogContext& Where, const QString& Text) {
    if (Type == QtFatalMsg) EndEnginesAtExit();
    if (PreviousHandler) PreviousHandler(Type, Where, Text);
}

// The engine's files, cleaned when the last holder lets go, or at the program's end.
std::shared_ptr<TEngineFiles> NoteEngineFiles() {
    static const bool hooked = [] {
        PreviousHandler = qInstallMessageHandler(EndEnginesOnFatal);
        return std::atexit(EndEnginesAtExit) == 0;
    }();
    (void)hooked;
    return std::shared_ptr<TEngineFiles>(new TEngineFiles(), [](TEngineFiles* Files) {
        Files->Clean();
        delete Files;
    });
}

} // namespace

// An empty terminate command with the kill allowed ends the program at once.
void TEngineConsoleEnd::operator()(TConsoleIO* Console) const {
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        Live().erase(std::remove(Live().begin(), Live().end(), Console), Live().end());
    }
    Console->OnReceiveOutput = nullptr;
    Console->OnReceiveError = nullptr;
    Console->OnProcessStatusChange = nullptr;
    Console->TerminateCommand.clear();
    Console->EnableKill = true;
    Console->WaitTimeout = 0;
    delete Console;
}

TEngineRun::TEngineRun(std::string CommandLine, TConsoleFactory Factory)
    : FCommandLine(std::move(CommandLine)), FFactory(std::move(Factory)) {}

TEngineRun::~TEngineRun() {
    Stop();
}

void TEngineRun::Start() {
    Stop();
    if (!FFiles) FFiles = NoteEngineFiles();
    FConsole = Hold(FFactory());
    FConsole->SplitMode = smNone;
    FConsole->SplitReceive = false;
    FConsole->OnReceiveOutput = OnOutput;
    FConsole->OnReceiveError = OnError;
    FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
        if (Running) return;
        FState = TRunState::Ended;
        if (OnEnded) OnEnded();
    };
    try {
        FConsole->Start(FCommandLine, "", false);
    } catch (...) {
        FConsole.reset();
        throw;
    }
    FState = TRunState::Running;
}

void TEngineRun::Stop() {
    if (!FConsole) return;
    TEngineConsole console = std::move(FConsole);
    const bool running = FState == TRunState::Running;
    FState = TRunState::Idle;
    if (!running) return; // ended: freed here, with its group
    // "quit" goes out twice, as the conversation ends; the second may meet a closed pipe.
    for (int i = 0; i < 2; ++i) {
        try {
            console->SendLine("quit\r\n");
        } catch (const EOSError&) {
            // It reads no more: it is ending, or is killed when its time is up.
            break;
        }
    }
    TRetiredEngine::Retire(std::move(console), FQuitWait, FFiles);
}

void TEngineRun::Kill() {
    FConsole.reset();
    FState = TRunState::Ended;
}

void TEngineRun::Send(const std::string& Text) {
    if (!FConsole || FState != TRunState::Running) throw EOSError(FConsole ? EPIPE : EBADF);
    FConsole->SendLine(Text);
}

std::size_t TEngineRun::Unsent() const {
    return FConsole ? FConsole->Unsent() : 0;
}

void TEngineRun::AllowDropping(bool Allowed) {
    if (FConsole) FConsole->AllowDropping(Allowed);
}

bool TEngineRun::InputClosed() const {
    return FConsole && FConsole->InputClosed();
}

bool TEngineRun::OutputPending() const {
    return FConsole && FConsole->OutputPending();
}
