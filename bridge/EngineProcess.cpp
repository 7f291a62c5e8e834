// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "ChildProcess.h"

namespace {

constexpr std::size_t MaxEngineLine = 1 << 20;
constexpr std::chrono::milliseconds QuitGrace(2000);

} // namespace

bool TEngineProcess::Start(const std::vector<std::string>& Argv, std::string& Error) {
    Stop("");
    TChildPipes pipes;
    TChildOptions options;
    options.PipeError = false;
    try {
        FPid = SpawnChild(Argv, options, pipes);
    } catch (const std::system_error& failure) {
        Error = std::strerror(failure.code().value());
        return false;
    }
    FToEngine = pipes.Input;
    FFromEngine = pipes.Output;
    FReader = std::make_unique<TLineReader>(FFromEngine, FStopFd, MaxEngineLine);
    return true;
}

bool TEngineProcess::Send(std::string_view Line, std::string& Error) {
    if (FToEngine < 0) {
        Error = "the engine is not running";
        return false;
    }
    const std::string text = std::string(Line) + '\n';
    if (const int failure = WriteFully(FToEngine, text.data(), text.size())) {
        Error = std::string("cannot write to the engine: ") + std::strerror(failure);
        return false;
    }
    return true;
}

TReadResult TEngineProcess::WaitFor(const std::function<bool(const std::string&)>& Wanted,
                                    std::string_view What, int TimeoutMs, std::string& Line,
                                    std::string& Error) {
    if (!FReader) {
        Error = "the engine is not running";
        return TReadResult::Failed;
    }
    // One deadline for the whole wait, so that a chatty engine cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const TReadResult got = FReader->ReadLine(Line, std::max<int>(0, int(left.count())));
        switch (got) {
        case TReadResult::Line:
            if (Wanted(Line)) return got;
            continue;
        case TReadResult::TooLong:
            continue;
        case TReadResult::EndOfInput:
            Error = "the engine ended";
            break;
        case TReadResult::TimedOut:
            Error = "no answer \"" + std::string(What) + "\" within " + std::to_string(TimeoutMs) +
                    " ms";
            break;
        case TReadResult::Stopped:
            Error = "interrupted";
            break;
        case TReadResult::Failed:
            Error = std::string("cannot read from the engine: ") + std::strerror(errno);
            break;
        }
        return got;
    }
}

void TEngineProcess::Stop(std::string_view QuitLine) {
    if (FPid > 0) {
        std::string ignored;
        if (!QuitLine.empty()) Send(QuitLine, ignored);
        CloseDescriptor(FToEngine);
        WaitForExit(FPid, QuitGrace);
        // The group goes too, so that no child of the engine outlives it.
        KillProcessGroup(FPid);
        ReapChild(FPid);
        FPid = -1;
    }
    CloseDescriptor(FToEngine);
    CloseDescriptor(FFromEngine);
    FReader.reset();
}
