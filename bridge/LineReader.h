// SPDX-License-Identifier: GPL-3.0-or-later
// Line-by-line reading of a pipe or terminal, with a time limit and a stop.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

// Takes the first complete line out of Buffer: LF ends it, a CR right before the LF
// is dropped. False when Buffer holds no LF yet.
bool TakeLine(std::string& Buffer, std::string& Line);

enum class TReadResult { Line, EndOfInput, TimedOut, Stopped, TooLong, Failed };

// What cuts a wait short: descriptors watched beside the one waited on, and whether one of
// them being readable means stop.
class TWaitStop {
  public:
    virtual ~TWaitStop() = default;
    // The descriptors to watch for input.
    virtual std::vector<int> Descriptors() const = 0;
    // Asked when one of the Descriptors is readable: true when the wait is to end.
    virtual bool Stopped() = 0;
};

// A pipe that a signal handler writes to: once it is readable, every wait ends.
class TStopPipe : public TWaitStop {
  public:
    explicit TStopPipe(int Fd) : FFd(Fd) {}
    std::vector<int> Descriptors() const override { return {FFd}; }
    bool Stopped() override { return true; }

  private:
    int FFd;
};

// Lines cut from the bytes appended to it: LF ends a line, a CR right before the LF is
// dropped, and a line longer than MaxLine is reported once and skipped up to its LF.
class TLineBuffer {
  public:
    explicit TLineBuffer(std::size_t MaxLine) : FMaxLine(MaxLine) {}

    void Append(const char* Data, std::size_t Size);
    // The input has ended: a last unterminated line is still delivered.
    void End() { FEnded = true; }
    bool Ended() const { return FEnded; }
    // Drops everything appended so far.
    void Clear();
    // The next line (Line), TooLong for a line over the limit, EndOfInput once everything
    // has been delivered after End; nothing while a line is still incomplete.
    std::optional<TReadResult> Next(std::string& Line);
    // The first line waiting in the buffer that Wanted accepts (after End, the last
    // unterminated line too); nothing when there is none.
    std::optional<std::string> FirstLine(const std::function<bool(std::string_view)>& Wanted) const;

  private:
    // Drops a too long line's bytes up to its LF; true when the LF was found.
    bool SkipLongLine();

    std::size_t FMaxLine;
    std::string FBuffer;
    bool FEnded = false;
    bool FSkipping = false;
};

class TLineReader {
  public:
    // Reads Fd; Stop (or nullptr) may end every wait early.
    TLineReader(int Fd, TWaitStop* Stop, std::size_t MaxLine);

    // Waits up to TimeoutMs (negative: no limit) for the next line. At end of input
    // a last unterminated line is still delivered. A line longer than MaxLine is
    // reported once as TooLong and skipped up to its LF.
    TReadResult ReadLine(std::string& Line, int TimeoutMs);
    // Reads what Fd holds now (up to 64 KiB) without waiting: Line (whether or not anything
    // came), EndOfInput or Failed.
    TReadResult ReadAhead();
    // The lines read and not yet taken.
    const TLineBuffer& Buffered() const { return FLines; }

  private:
    // Waits up to TimeoutMs and reads what is available: Line when the caller should look
    // again (data came, or the wait was interrupted), else the reason.
    TReadResult Fill(int TimeoutMs);
    // Reads one chunk from Fd into the lines: Line, EndOfInput or Failed.
    TReadResult ReadChunk();

    int FFd;
    TWaitStop* FStop;
    TLineBuffer FLines;
};

// Polls Fds (setting their revents) together with Stop's descriptors for up to TimeoutMs
// (negative: no limit): Line when one of Fds is ready or the poll was interrupted,
// TimedOut, Stopped when a descriptor of Stop is readable and Stop says so, or Failed.
TReadResult PollWithStop(std::vector<pollfd>& Fds, TWaitStop* Stop, int TimeoutMs);
