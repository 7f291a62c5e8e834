// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineProcess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "BridgeStopped.h"
#include "ChildProcess.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::size_t MaxEngineLine = 1 << 20;
constexpr std::size_t MaxQueued = 1 << 20;
// While an engine is given time to end, its end is looked for this often.
constexpr int EndCheckMs = 10;
// How long the engine's standard error may stay open after its output has ended.
constexpr int ErrorEndMs = 100;
// The most of the engine's standard error passed on at a time, so that an engine that
// writes there without end cannot hold a wait past its deadline.
constexpr int ErrorReadsAtATime = 16;

// Milliseconds from now until Deadline, none when it has passed.
int MillisecondsUntil(TClock::time_point Deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(Deadline - TClock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Writes Chunk to Fd as far as Fd takes it now; the rest is dropped, so that a reader
// that has stopped reading cannot hold the bridge.
void PassOn(int Fd, std::string_view Chunk) {
    while (!Chunk.empty()) {
        pollfd ready{Fd, POLLOUT, 0};
        if (poll(&ready, 1, 0) <= 0 || (ready.revents & POLLOUT) == 0) return;
        // After POLLOUT a pipe takes up to PIPE_BUF bytes without waiting.
        const std::size_t size = std::min<std::size_t>(Chunk.size(), PIPE_BUF);
        if (WriteFully(Fd, Chunk.data(), size) != 0) return;
        Chunk.remove_prefix(size);
    }
}

// Makes Fd's reads and writes return at once instead of waiting.
void MakeNonBlocking(int Fd) {
    const int flags = fcntl(Fd, F_GETFL);
    if (flags >= 0) fcntl(Fd, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

TEngineProcess::TEngineProcess(const TEngineLink& Link, std::chrono::milliseconds QuitGrace)
    : FStop(Link.Stop), FErrorOut(Link.ErrorFd), FQuitGrace(QuitGrace), FLines(MaxEngineLine) {}

bool TEngineProcess::Start(const std::vector<std::string>& Argv, std::string& Error) {
    Stop("");
    TChildPipes pipes;
    TChildOptions options;
    // The engine shares the sandbox the game started the bridge in: none of its own.
    options.Sandboxed = false;
    try {
        FPid = SpawnChild(Argv, options, pipes);
    } catch (const std::system_error& failure) {
        Error = std::strerror(failure.code().value());
        return false;
    }
    FToEngine = pipes.Input;
    FFromEngine = pipes.Output;
    FErrorsFromEngine = pipes.Error;
    MakeNonBlocking(FToEngine);
    MakeNonBlocking(FFromEngine);
    MakeNonBlocking(FErrorsFromEngine);
    return true;
}

bool TEngineProcess::PassOnErrors() {
    char chunk[1 << 12];
    for (int reads = 0; reads < ErrorReadsAtATime;) {
        const ssize_t got = read(FErrorsFromEngine, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return true;
        if (got <= 0) {
            CloseDescriptor(FErrorsFromEngine);
            return false;
        }
        const std::string_view text(chunk, std::size_t(got));
        PassOn(FErrorOut, text);
        FLastWords.Error(text);
        ++reads;
    }
    return true;
}

std::string TEngineProcess::EndText() {
    const auto deadline = TClock::now() + std::chrono::milliseconds(ErrorEndMs);
    while (FErrorsFromEngine >= 0 && PassOnErrors()) {
        pollfd error{FErrorsFromEngine, POLLIN, 0};
        const int left = MillisecondsUntil(deadline);
        if (left == 0 || poll(&error, 1, left) == 0) break;
    }
    const std::string words = FLastWords.Text();
    return "the engine ended" + (words.empty() ? "" : ", its last words: " + words);
}

bool TEngineProcess::Flush() {
    const int failure = FQueued.Flush(FToEngine);
    if (failure != 0)
        FWriteError = std::string("cannot write to the engine: ") + std::strerror(failure);
    return failure == 0;
}

bool TEngineProcess::Send(std::string_view Line, std::string& Error) {
    if (FToEngine < 0) {
        Error = "the engine is not running";
        return false;
    }
    if (FWriteError.empty() && FQueued.Size() + Line.size() >= MaxQueued)
        FWriteError = "the engine does not read its input";
    if (FWriteError.empty()) {
        // Bytes already waiting mean the pipe was full: they go out when it has room.
        const bool waiting = !FQueued.Empty();
        FQueued.Add(Line);
        FQueued.Add("\n");
        if (!waiting) Flush();
    }
    Error = FWriteError;
    return FWriteError.empty();
}

TReadResult TEngineProcess::Pump(int TimeoutMs, bool Watch) {
    std::vector<pollfd> fds{
        {FFromEngine, POLLIN, 0}, {-1, POLLOUT, 0}, {FErrorsFromEngine, POLLIN, 0}};
    if (FLines.Ended()) fds[0].fd = -1;
    if (!FQueued.Empty()) fds[1].fd = FToEngine;
    const TReadResult ready = PollWithStop(fds, Watch ? FStop : nullptr, TimeoutMs);
    if (ready != TReadResult::Line) return ready;
    if (fds[1].revents != 0) Flush();
    if (fds[2].revents != 0) PassOnErrors();
    if (fds[0].revents == 0) return ready;
    char chunk[1 << 16];
    const ssize_t got = read(FFromEngine, chunk, sizeof chunk);
    if (got > 0) FLines.Append(chunk, std::size_t(got));
    if (got == 0) FLines.End();
    if (got < 0 && errno != EINTR && errno != EAGAIN) return TReadResult::Failed;
    return TReadResult::Line;
}

TReadResult TEngineProcess::WaitFor(const std::function<bool(const std::string&)>& Wanted,
                                    std::string_view What, int TimeoutMs, std::string& Line,
                                    std::string& Error) {
    if (FPid <= 0) {
        Error = "the engine is not running";
        return TReadResult::Failed;
    }
    // One deadline for the whole wait, so that a chatty engine cannot stretch it; once it
    // has passed, what the engine has already written is still read.
    const auto deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
    for (bool last = false;;) {
        if (const auto next = FLines.Next(Line)) {
            if (*next == TReadResult::Line && Wanted(Line)) {
                FLastWords.Answered();
                return TReadResult::Line;
            }
            if (*next == TReadResult::Line) FLastWords.Output(Line);
            if (*next != TReadResult::EndOfInput) continue;
            Error = EndText();
            return TReadResult::EndOfInput;
        }
        if (last) break;
        const int left = MillisecondsUntil(deadline);
        // At the deadline the pipe is looked at once more, without waiting.
        last = left == 0;
        const TReadResult got = Pump(left, true);
        if (got == TReadResult::Stopped) throw EBridgeStopped();
        if (got == TReadResult::Failed) {
            Error = std::string("cannot read from the engine: ") + std::strerror(errno);
            return got;
        }
    }
    Error = "no answer \"" + std::string(What) + "\" within " + std::to_string(TimeoutMs) + " ms";
    if (!FQueued.Empty()) Error = "the engine does not read its input (" + Error + ")";
    return TReadResult::TimedOut;
}

void TEngineProcess::Stop(std::string_view QuitLine, std::chrono::milliseconds Grace) {
    if (FPid > 0) {
        const auto deadline = TClock::now() + Grace;
        std::string ignored;
        if (!QuitLine.empty()) Send(QuitLine, ignored);
        // What is queued goes out while the engine reads; then its input ends, and its
        // output is drained so that it cannot block on writing while it ends.
        while (!FQueued.Empty() && FWriteError.empty() && TClock::now() < deadline) {
            Pump(std::min(EndCheckMs, MillisecondsUntil(deadline)), false);
            FLines.Clear();
        }
        CloseDescriptor(FToEngine);
        while (!WaitForExit(FPid, std::chrono::milliseconds(0)) && TClock::now() < deadline) {
            Pump(std::min(EndCheckMs, MillisecondsUntil(deadline)), false);
            FLines.Clear();
        }
        // The group goes too, before the engine is reaped and its id can be taken again,
        // so that no child of the engine outlives it.
        KillProcessGroup(FPid);
        ReapChild(FPid);
        FPid = -1;
    }
    // What the engine wrote to its standard error before its end still goes on.
    if (FErrorsFromEngine >= 0) PassOnErrors();
    CloseDescriptor(FToEngine);
    CloseDescriptor(FFromEngine);
    CloseDescriptor(FErrorsFromEngine);
    FQueued.Clear();
    FWriteError.clear();
    FLines = TLineBuffer(MaxEngineLine);
    FLastWords.Clear();
}
