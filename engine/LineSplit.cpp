// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineSplit.h"

std::string LineEnd(TSplitMode Mode, char SplitChar) {
    switch (Mode) {
    case sm0D0A:
        return "\r\n";
    case smSplitchar:
        return std::string(1, SplitChar);
    default:
        return std::string();
    }
}

bool TakeLine(std::string& Buffer, const std::string& End, std::string& Line) {
    // An empty End would be found at 0 and nothing erased, so without this test a caller looping
    // until false would get empty lines for ever.
    if (End.empty()) return false;
    const std::size_t At = Buffer.find(End);
    if (At == std::string::npos) return false;
    Line.assign(Buffer, 0, At);
    Buffer.erase(0, At + End.size());
    return true;
}
