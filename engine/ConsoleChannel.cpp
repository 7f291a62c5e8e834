// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleChannel.h"

#include <utility>

#include "ConsoleIO.h"

// Relays a console process's output, errors and end to the channel's own handlers, which are
// looked up at each event and so may be set after construction.
TConsoleChannel::TConsoleChannel(std::string CommandLine)
    : FCommandLine(std::move(CommandLine)), FConsole(std::make_unique<TConsoleIO>()) {
    FConsole->OnReceiveOutput = [this](TConsoleIO*, const std::string& Chunk) {
        // At the process's end TConsoleIO hands over what is left, even an empty string, which is
        // dropped here.
        if (OnOutput && !Chunk.empty()) OnOutput(Chunk);
    };
    FConsole->OnReceiveError = [this](TConsoleIO*, const std::string& Chunk) {
        if (OnError) OnError(Chunk);
    };
    FConsole->OnProcessStatusChange = [this](TConsoleIO*, bool Running) {
        if (!Running && OnEnded) OnEnded();
    };
}

// An empty terminate command with the kill allowed ends the program at once.
TConsoleChannel::~TConsoleChannel() {
    // Destroying FConsole closes the process and reports its status change, which would otherwise
    // call OnEnded while this channel is being destroyed.
    FConsole->OnReceiveOutput = nullptr;
    FConsole->OnReceiveError = nullptr;
    FConsole->OnProcessStatusChange = nullptr;
    FConsole->TerminateCommand.clear();
    FConsole->EnableKill = true;
    FConsole->WaitTimeout = 0;
}

void TConsoleChannel::Start() {
    FConsole->Start(FCommandLine, "", false);
    FConsole->SplitMode = smNone;
    FConsole->SplitReceive = false;
}

void TConsoleChannel::Send(const std::string& Text) {
    FConsole->SendLine(Text);
}

std::size_t TConsoleChannel::Unsent() const {
    return FConsole->Unsent();
}

bool TConsoleChannel::OutputPending() const {
    return FConsole->OutputPending();
}
