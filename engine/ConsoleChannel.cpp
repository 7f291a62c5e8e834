// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleChannel.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "ConsoleIO.h"

namespace {

// The channels alive in this program.
std::mutex LiveLock;
// Never destroyed: an exit handler may look at it after the static objects are gone.
std::vector<TConsoleChannel*>& Live() {
    // Made on first use. The list has no lock of its own: each user holds LiveLock for as long as
    // it works with the reference.
    static auto* const channels = new std::vector<TConsoleChannel*>;
    return *channels;
}

} // namespace

TConsoleChannel::TConsoleChannel(std::string CommandLine)
    : FCommandLine(std::move(CommandLine)), FConsole(std::make_unique<TConsoleIO>()) {
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        Live().push_back(this);
    }
    FConsole->OnReceiveOutput = [this](TConsoleIO*, const std::string& Chunk) {
        // At the child's end TConsoleIO passes on what it still holds, which may be nothing; that
        // empty chunk is dropped here.
        if (OnOutput && !Chunk.empty()) OnOutput(Chunk);
    };
    FConsole->OnReceiveError = [this](TConsoleIO*, const std::string& Chunk) {
        if (OnError) OnError(Chunk);
    };
    FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
        // The report of a start is ignored. The end is reported after the last output and with the
        // pipes closed.
        if (!Running && OnEnded) OnEnded();
    };
}

// An empty terminate command with the kill allowed ends the program at once.
TConsoleChannel::~TConsoleChannel() {
    {
        // Leaves the list first, since KillAll reads FConsole of every channel in it.
        const std::lock_guard<std::mutex> guard(LiveLock);
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    }
    // The console's destructor still reports the child's end; with the handlers gone, it cannot
    // call back into a channel being destroyed.
    FConsole->OnReceiveOutput = nullptr;
    FConsole->OnReceiveError = nullptr;
    FConsole->OnProcessStatusChange = nullptr;
    FConsole->TerminateCommand.clear();
    FConsole->EnableKill = true;
    FConsole->WaitTimeout = 0;
}

void TConsoleChannel::Start() {
    FConsole->Start(FCommandLine, "", false);
    // Set after Start but in time: output reaches the console as events, handled later.
    FConsole->SplitMode = smNone;
    FConsole->SplitReceive = false;
}

void TConsoleChannel::Send(const std::string& Text) {
    // Does not wait for a slow reader: what the pipe cannot take is queued. Throws EOSError when
    // the input is closed or a write failed.
    FConsole->SendLine(Text);
}

std::size_t TConsoleChannel::Unsent() const {
    return FConsole->Unsent();
}

bool TConsoleChannel::OutputPending() const {
    return FConsole->OutputPending();
}

void TConsoleChannel::AllowDropping(bool Allowed) {
    FConsole->AllowDropping(Allowed);
}

bool TConsoleChannel::InputClosed() const {
    return FConsole->InputClosed();
}

void TConsoleChannel::KillAll(std::chrono::milliseconds Wait) {
    std::vector<pid_t> programs;
    {
        const std::lock_guard<std::mutex> guard(LiveLock);
        for (const TConsoleChannel* channel : Live())
            if (channel->FConsole->ProcessId() > 0)
                programs.push_back(channel->FConsole->ProcessId());
    }
    // All are killed before the first wait, and outside the lock, so they end side by side.
    for (const pid_t program : programs) KillProcessGroup(program);
    // One deadline for all: with 500 ms, a first program that takes 300 leaves 200 for the rest.
    const auto deadline = std::chrono::steady_clock::now() + Wait;
    for (const pid_t program : programs)
        WaitForExit(program, std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now()));
}
