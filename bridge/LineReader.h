// SPDX-License-Identifier: GPL-3.0-or-later
// Line-by-line reading of a pipe or terminal, with a time limit and a stop descriptor.
#pragma once

#include <cstddef>
#include <string>

// Takes the first complete line out of Buffer: LF ends it, a CR right before the LF
// is dropped. False when Buffer holds no LF yet.
bool TakeLine(std::string& Buffer, std::string& Line);

enum class TReadResult { Line, EndOfInput, TimedOut, Stopped, TooLong, Failed };

class TLineReader {
  public:
    // Reads Fd; StopFd (or -1) ends every wait as soon as it becomes readable.
    TLineReader(int Fd, int StopFd, std::size_t MaxLine);

    // Waits up to TimeoutMs (negative: no limit) for the next line. At end of input
    // a last unterminated line is still delivered. A line longer than MaxLine is
    // reported once as TooLong and skipped up to its LF.
    TReadResult ReadLine(std::string& Line, int TimeoutMs);

  private:
    // Waits up to TimeoutMs and reads what is available into FBuffer: Line when the
    // caller should look again (data came, or the wait was interrupted), else the reason.
    TReadResult Fill(int TimeoutMs);
    // Drops a too long line's bytes up to its LF; true when the LF was found.
    bool SkipLongLine();

    int FFd;
    int FStopFd;
    std::size_t FMaxLine;
    std::string FBuffer;
    bool FEnded = false;
    bool FSkipping = false;
};
