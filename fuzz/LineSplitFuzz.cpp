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
    std::string Buffer = Input, Line, Rejoined;
    while (TakeLine(Buffer, End, Line)) {
        if (Line.find(End) != std::string::npos) std::abort();
        Rejoined += Line + End;
    }
    if (Rejoined + Buffer != Input) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    CheckSplit(Input, LineEnd(sm0D0A, '\n'));
    CheckSplit(Input, LineEnd(smSplitchar, '\n'));
    CheckSplit(Input, LineEnd(smSplitchar, '\x1b'));
    return 0;
}
