// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as lines of a UCI engine and checks the bridge's readings: a best
// move is one word of a bestmove line, an option name is the text of an option line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UciEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    if (const auto move = ParseBestMove(line)) {
        if (line.rfind("bestmove", 0) != 0) std::abort();
        if (move->find_first_of(" \t") != std::string::npos) std::abort();
        if (*move == "(none)" || *move == "0000") std::abort();
        if (!move->empty() && line.find(*move) == std::string::npos) std::abort();
    }
    if (const auto name = ParseUciOption(line)) {
        if (name->empty() || line.rfind("option name " + *name, 0) != 0) std::abort();
    }
    return 0;
}
