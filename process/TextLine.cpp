// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextLine.h"

bool TakeLine(std::string& Buffer, std::string_view End, std::string& Line, TLineCr Cr) {
    // An empty End would be found at 0 and give empty lines without end.
    if (End.empty()) return false;
    const std::size_t at = Buffer.find(End);
    if (at == std::string::npos) return false;
    std::size_t length = at;
    if (Cr == TLineCr::Dropped && length > 0 && Buffer[length - 1] == '\r') --length;
    Line.assign(Buffer, 0, length);
    // Counted from at, not length, so a dropped CR leaves Buffer too.
    Buffer.erase(0, at + End.size());
    return true;
}

std::string_view TrimText(std::string_view Text, std::string_view Blanks) {
    const std::size_t begin = Text.find_first_not_of(Blanks);
    if (begin == std::string_view::npos) return {};
    // For " ab\r" this is 2 - 1 + 1 = 2 bytes.
    return Text.substr(begin, Text.find_last_not_of(Blanks) - begin + 1);
}
