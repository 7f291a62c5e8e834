// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as lines of an xboard engine and checks the bridge's readings:
// features are name=value pairs taken from the line, an option feature's option is named
// by text of its value and takes only the values it declares, a move or pong is one word
// of the line, and a move in coordinate text is one the move reader takes, or the text
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EngineOption.h"
#include "MoveText.h"
#include "XboardEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    if (const auto features = ParseFeatures(line)) {
        for (const auto& [name, value] : *features) {
            if (name.find_first_of(" \t") != std::string::npos) std::abort();
            if (line.find(name + "=") == std::string::npos) std::abort();
            if (line.find(value) == std::string::npos) std::abort();
            if (FeatureOptionName(value).size() > value.size()) std::abort();
            if (const auto option = ParseXboardOption(value)) {
                if (value.rfind(option->Name, 0) != 0) std::abort();
                std::string why;
                const auto sent = OptionValue(*option, line, why);
                if (sent.has_value() != why.empty()) std::abort();
                if (option->Type == TOptionType::Check && sent && *sent != "1" && *sent != "0")
                    std::abort();
            }
        }
    }
    std::string text;
    const TXboardAnswer kind = ParseXboardLine(line, text);
    if ((kind == TXboardAnswer::Move || kind == TXboardAnswer::Pong) &&
        (text.find_first_of(" \t") != std::string::npos || line.find(text) == std::string::npos))
        std::abort();
    const std::string move = XboardMoveToCoordinates(line);
    if (move != line && !ParseMoveText(move)) std::abort();
    return 0;
}
