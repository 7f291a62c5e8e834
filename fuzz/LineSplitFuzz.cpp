// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts arbitrary engine output into lines under each line end and checks that
// nothing is lost or invented: the lines and their ends give back the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LineSplit.h"

namespace {

// Splits Input at End until no line is left; the pieces rejoined must equal Input.
void CheckSplit(const std::string& Input, const std::string& End) {
    std::string buffer = Input, line, rejoined;
    while (TakeLine(buffer, End, line)) {
        if (line.find(End) != std::string::npos) std::abort();
        rejoined += line + End;
    }
    if (rejoined + buffer != Input) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    CheckSplit(input, LineEnd(sm0D0A, '\n'));
    CheckSplit(input, LineEnd(smSplitchar, '\n'));
    CheckSplit(input, LineEnd(smSplitchar, '\x1b'));
    return 0;
}
