// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineBuffer.h"

#include <algorithm>

// Gathers raw bytes in FBuffer and cuts lines from its front. Append only adds bytes; Next takes
// off one line per call and returns nothing when it needs more, while FirstLine looks without
// taking. FSkipping carries an overlong line from one Append to the next: Next sets it on
// reporting TooLong, and SkipLongLine drops bytes until an LF clears it.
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
    if (TakeLine(FBuffer, "\n", Line, TLineCr::Dropped))
        return Line.size() > FMaxLine ? TReadResult::TooLong : TReadResult::Line;
    // One byte more than a line may hold can be the CR before its LF.
    if (FBuffer.size() > FMaxLine + 1) {
        // With FMaxLine 10, 11 bytes without an LF still wait; 12 are reported here.
        FSkipping = true;
        return TReadResult::TooLong;
    }
    if (!FEnded) return std::nullopt;
    if (FBuffer.empty()) return TReadResult::EndOfInput;
    // The swap leaves the caller's old text in FBuffer, so it must be cleared or it would pass for
    // input.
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
        // After End the last line may lack its LF: npos becomes the buffer's size, and begin then
        // passes it and ends the loop.
        end = std::min(end, FBuffer.size());
        std::string_view line(FBuffer.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() <= FMaxLine && Wanted(line)) return std::string(line);
        begin = end + 1;
    }
    return std::nullopt;
}
