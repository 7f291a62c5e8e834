// SPDX-License-Identifier: GPL-3.0-or-later
// Lines cut from text as it arrives, with a limit on their length.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TextLine.h"

enum class TReadResult { Line, EndOfInput, TimedOut, Stopped, TooLong, Failed };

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
