// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts arbitrary text, as an engine or the game might write it, into the bridge's lines,
// delivered in chunks of sizes the input chooses, and checks them against a plain split
// of the whole: the same lines in order, each too long one reported once, nothing
// invented, and the first waiting line the same as the one taken next.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LineBuffer.h"

namespace {

constexpr std::size_t MaxLine = 16;
const std::string TooLongMark = "\n<too long>";

// The lines of Input split at LF, a CR before the LF dropped, the too long ones marked.
std::vector<std::string> PlainSplit(const std::string& Input) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < Input.size()) {
        std::size_t end = Input.find('\n', begin);
        const bool last = end == std::string::npos;
        end = last ? Input.size() : end;
        std::string line = Input.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.size() > MaxLine ? TooLongMark : line);
        begin = end + 1;
    }
    return lines;
}

// Takes every line Buffer gives now into Lines; true once its input has all been taken.
bool Drain(TLineBuffer& Buffer, std::vector<std::string>& Lines) {
    std::string line;
    while (const auto next = Buffer.Next(line)) {
        if (*next == TReadResult::EndOfInput) return true;
        if (*next == TReadResult::TooLong) {
            Lines.push_back(TooLongMark);
            continue;
        }
        if (*next != TReadResult::Line) std::abort();
        Lines.push_back(line);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    const std::size_t chunk = Data[0] % 7 + 1;
    const std::string input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    TLineBuffer buffer(MaxLine);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        buffer.Append(input.data() + at, std::min(chunk, input.size() - at));
        if (Drain(buffer, lines)) std::abort();
    }
    buffer.End();
    // What waits first is what comes next, unless a too long line comes before it.
    const auto waiting = buffer.FirstLine([](std::string_view) { return true; });
    std::vector<std::string> rest;
    if (!Drain(buffer, rest)) std::abort();
    for (const std::string& next : rest) {
        if (next == TooLongMark) continue;
        if (!waiting || *waiting != next) std::abort();
        break;
    }
    lines.insert(lines.end(), rest.begin(), rest.end());
    if (lines != PlainSplit(input)) std::abort();
    return 0;
}
