// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

bool TakeLine(std::string& Buffer, std::string& Line) {
    const std::size_t lf = Buffer.find('\n');
    if (lf == std::string::npos) return false;
    std::size_t end = lf;
    if (end > 0 && Buffer[end - 1] == '\r') --end;
    Line.assign(Buffer, 0, end);
    Buffer.erase(0, lf + 1);
    return true;
}

TLineReader::TLineReader(int Fd, int StopFd, std::size_t MaxLine)
    : FFd(Fd), FStopFd(StopFd), FMaxLine(MaxLine) {}

bool TLineReader::SkipLongLine() {
    const std::size_t lf = FBuffer.find('\n');
    if (lf == std::string::npos) {
        FBuffer.clear();
        return false;
    }
    FBuffer.erase(0, lf + 1);
    FSkipping = false;
    return true;
}

TReadResult TLineReader::Fill(int TimeoutMs) {
    pollfd fds[2] = {{FFd, POLLIN, 0}, {FStopFd, POLLIN, 0}};
    const nfds_t count = FStopFd >= 0 ? 2 : 1;
    const int ready = poll(fds, count, TimeoutMs);
    if (ready < 0) return errno == EINTR ? TReadResult::Line : TReadResult::Failed;
    if (count == 2 && fds[1].revents != 0) return TReadResult::Stopped;
    if (ready == 0) return TReadResult::TimedOut;
    char chunk[4096];
    const ssize_t got = read(FFd, chunk, sizeof chunk);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? TReadResult::Line : TReadResult::Failed;
    if (got == 0) {
        FEnded = true;
        return TReadResult::EndOfInput;
    }
    FBuffer.append(chunk, std::size_t(got));
    return TReadResult::Line;
}

TReadResult TLineReader::ReadLine(std::string& Line, int TimeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
    for (;;) {
        if (FSkipping && !SkipLongLine() && FEnded) return TReadResult::EndOfInput;
        if (!FSkipping && TakeLine(FBuffer, Line))
            return Line.size() > FMaxLine ? TReadResult::TooLong : TReadResult::Line;
        if (!FSkipping && FBuffer.size() > FMaxLine) {
            FSkipping = true;
            return TReadResult::TooLong;
        }
        if (FEnded) {
            if (FSkipping || FBuffer.empty()) return TReadResult::EndOfInput;
            Line.swap(FBuffer);
            FBuffer.clear();
            if (!Line.empty() && Line.back() == '\r') Line.pop_back();
            return TReadResult::Line;
        }
        int wait = -1;
        if (TimeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? int(left.count()) : 0;
        }
        const TReadResult result = Fill(wait);
        if (result == TReadResult::TimedOut && TimeoutMs >= 0 && Clock::now() < deadline) continue;
        if (result != TReadResult::Line && result != TReadResult::EndOfInput) return result;
    }
}
