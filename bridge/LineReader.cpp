// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include <cerrno>
#include <chrono>
#include <unistd.h>

// Turns what a descriptor delivers into lines. ReadLine asks FLines first and calls Fill only when
// no line is complete; Fill waits once and reads at most one chunk. ReadAhead fills the same
// buffer without waiting or taking lines, so its input stays there for ReadLine. Among the private
// steps, TReadResult::Line means "look again", not that a whole line has come.
TLineReader::TLineReader(int Fd, TWaitStop* Stop, std::size_t MaxLine)
    : FFd(Fd), FStop(Stop), FLines(MaxLine) {}

TReadResult TLineReader::ReadChunk() {
    char chunk[4096];
    const ssize_t got = read(FFd, chunk, sizeof chunk);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? TReadResult::Line : TReadResult::Failed;
    if (got == 0) {
        FLines.End();
        return TReadResult::EndOfInput;
    }
    FLines.Append(chunk, std::size_t(got));
    return TReadResult::Line;
}

TReadResult TLineReader::ReadAhead() {
    // A few chunks at a time, so that a flood of input cannot hold the caller.
    for (int chunks = 0; chunks < 16; ++chunks) {
        if (FLines.Ended()) return TReadResult::EndOfInput;
        pollfd ready{FFd, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0 || ready.revents == 0) break;
        const TReadResult got = ReadChunk();
        if (got != TReadResult::Line) return got;
    }
    return TReadResult::Line;
}

TReadResult TLineReader::Fill(int TimeoutMs) {
    std::vector<pollfd> fds{{FFd, POLLIN, 0}};
    const TReadResult ready = PollWithStop(fds, FStop, TimeoutMs);
    // Line with no revents is an interrupted poll; a read now could block past the time limit.
    if (ready != TReadResult::Line || fds[0].revents == 0) return ready;
    return ReadChunk();
}

TReadResult TLineReader::ReadLine(std::string& Line, int TimeoutMs) {
    using TClock = std::chrono::steady_clock;
    const auto deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
    for (;;) {
        if (const auto next = FLines.Next(Line)) return *next;
        int wait = -1;
        if (TimeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
            wait = left.count() > 0 ? int(left.count()) : 0;
        }
        const TReadResult result = Fill(wait);
        // The wait is cut to whole milliseconds, so with 4.7 ms left the poll may give up after 4;
        // the loop then waits again.
        if (result == TReadResult::TimedOut && TimeoutMs >= 0 && TClock::now() < deadline) continue;
        // EndOfInput goes round once more, so that Next can deliver an unterminated last line
        // first.
        if (result != TReadResult::Line && result != TReadResult::EndOfInput) return result;
    }
}
