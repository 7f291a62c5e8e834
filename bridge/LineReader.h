// SPDX-License-Identifier: GPL-3.0-or-later
// Line-by-line reading of a pipe or terminal, with a time limit and a stop.
#pragma once

#include <cstddef>
#include <string>

#include "LineBuffer.h"
#include "WaitStop.h"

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
