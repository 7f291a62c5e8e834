// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRun.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <QtGlobal>

#include "ConsoleChannel.h"
#include "EngineFiles.h"
#include "OSError.h"
#include "RetiredEngines.h"

namespace {

// How long the engines killed at an end without destructors may take to end.
constexpr std::chrono::milliseconds ExitWait{500};

// At an end of the program that skips the destructors (exit() from a library, as Qt's on a
// lost display connection, or a fatal message of Qt's before its abort): the engines still
// running are killed, and their files put back. Once, on the first thread to get here.
void EndEnginesAtExit() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    TConsoleChannel::KillAll(ExitWait);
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

TEngineRun::TEngineRun(TEngineChannelFactory Factory) : FFactory(std::move(Factory)) {}

TEngineRun::~TEngineRun() {
    Stop();
}

void TEngineRun::Start() {
    Stop();
    if (!FFiles) FFiles = NoteEngineFiles();
    FChannel = FFactory();
    FChannel->OnOutput = [this](const std::string& Chunk) {
        if (OnOutput) OnOutput(Chunk);
    };
    FChannel->OnError = [this](const std::string& Chunk) {
        if (OnError) OnError(Chunk);
    };
    FChannel->OnEnded = [this] {
        FState = TRunState::Ended;
        if (OnEnded) OnEnded();
    };
    try {
        FChannel->Start();
    } catch (...) {
        FChannel.reset();
        throw;
    }
    FState = TRunState::Running;
}

void TEngineRun::Stop() {
    if (!FChannel) return;
    std::unique_ptr<TEngineChannel> Channel = std::move(FChannel);
    const bool Running = FState == TRunState::Running;
    FState = TRunState::Idle;
    if (!Running) return; // ended: freed here, with its group
    // "quit" goes out twice, as the conversation ends; the second may meet a closed pipe.
    for (int i = 0; i < 2; ++i) {
        try {
            Channel->Send("quit\r\n");
        } catch (const EOSError&) {
            // It reads no more: it is ending, or is killed when its time is up.
            break;
        }
    }
    TRetiredEngines::Instance().Retire(std::move(Channel), FQuitWait, FFiles);
}

void TEngineRun::Kill() {
    FChannel.reset();
    FState = TRunState::Ended;
}

void TEngineRun::Send(const std::string& Text) {
    if (!FChannel || FState != TRunState::Running) throw EOSError(FChannel ? EPIPE : EBADF);
    FChannel->Send(Text);
}

std::size_t TEngineRun::Unsent() const {
    return FChannel ? FChannel->Unsent() : 0;
}

void TEngineRun::AllowDropping(bool Allowed) {
    if (FChannel) FChannel->AllowDropping(Allowed);
}

bool TEngineRun::InputClosed() const {
    return FChannel && FChannel->InputClosed();
}

bool TEngineRun::OutputPending() const {
    return FChannel && FChannel->OutputPending();
}
