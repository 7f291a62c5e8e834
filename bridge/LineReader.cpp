// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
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

void TLineBuffer::Append(const char* Data, std::size_t Size) {
    FBuffer.append(Data, Size);
}

void TLineBuffer::Clear() {
    FBuffer.clear();
    FSkipping = false;
}

bool TLineBuffer::SkipLongLine() {
    const std::size_t lf = FBuffer.find('\n');
    if (lf == std::string::npos) {
        FBuffer.clear();
        return false;
    }
    FBuffer.erase(0, lf + 1);
    FSkipping = false;
    return true;
}

std::optional<TReadResult> TLineBuffer::Next(std::string& Line) {
    if (FSkipping && !SkipLongLine()) {
        if (FEnded) return TReadResult::EndOfInput;
        return std::nullopt;
    }
    if (TakeLine(FBuffer, Line))
        return Line.size() > FMaxLine ? TReadResult::TooLong : TReadResult::Line;
    // One byte more than a line may hold can be the CR before its LF.
    if (FBuffer.size() > FMaxLine + 1) {
        FSkipping = true;
        return TReadResult::TooLong;
    }
    if (!FEnded) return std::nullopt;
    if (FBuffer.empty()) return TReadResult::EndOfInput;
    Line.swap(FBuffer);
    FBuffer.clear();
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    return Line.size() > FMaxLine ? TReadResult::TooLong : TReadResult::Line;
}

std::optional<std::string>
TLineBuffer::FirstLine(const std::function<bool(std::string_view)>& Wanted) const {
    std::size_t begin = 0;
    if (FSkipping) {
        begin = FBuffer.find('\n');
        if (begin == std::string::npos) return std::nullopt;
        ++begin;
    }
    while (begin < FBuffer.size()) {
        std::size_t end = FBuffer.find('\n', begin);
        if (end == std::string::npos && !FEnded) break;
        end = std::min(end, FBuffer.size());
        std::string_view line(FBuffer.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() <= FMaxLine && Wanted(line)) return std::string(line);
        begin = end + 1;
    }
    return std::nullopt;
}

TReadResult PollWithStop(std::vector<pollfd>& Fds, TWaitStop* Stop, int TimeoutMs) {
    const std::size_t own = Fds.size();
    std::vector<pollfd> all = Fds;
    if (Stop != nullptr)
        for (const int fd : Stop->Descriptors()) all.push_back({fd, POLLIN, 0});
    const int ready = poll(all.data(), nfds_t(all.size()), TimeoutMs);
    if (ready < 0) return errno == EINTR ? TReadResult::Line : TReadResult::Failed;
    for (std::size_t i = 0; i < own; ++i) Fds[i].revents = all[i].revents;
    for (std::size_t i = own; i < all.size(); ++i)
        if (all[i].revents != 0 && Stop->Stopped()) return TReadResult::Stopped;
    return ready == 0 ? TReadResult::TimedOut : TReadResult::Line;
}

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
    if (ready != TReadResult::Line || fds[0].revents == 0) return ready;
    return ReadChunk();
}

TReadResult TLineReader::ReadLine(std::string& Line, int TimeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs < 0 ? 0 : TimeoutMs);
    for (;;) {
        if (const auto next = FLines.Next(Line)) return *next;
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
