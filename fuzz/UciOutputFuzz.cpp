// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a line of a UCI engine (and, after the first LF, a user's value
// for the option it may declare) and checks the bridge's readings: a best move is one word
// of a bestmove line, an option's name is text of an option line, and a value is sent only
// as the option takes it, else refused with a printable note.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EngineOption.h"
#include "PrintableText.h"
#include "UciEngine.h"

namespace {

// Aborts unless Text is free of control bytes and shown as it stands (valid UTF-8 with no
// control character).
void CheckPrintable(const std::string& Text) {
    for (const char c : Text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
    if (PrintableText(Text, Text.size()) != Text) std::abort();
}

// Checks what OptionValue makes of Value for Option.
void CheckValue(const TEngineOption& Option, const std::string& Value) {
    std::string why;
    const auto sent = OptionValue(Option, Value, why);
    if (!sent) {
        if (why.rfind("the option \"", 0) != 0) std::abort();
        CheckPrintable(why);
        return;
    }
    if (!why.empty()) std::abort();
    switch (Option.Type) {
    case TOptionType::Check:
        if (*sent != Option.On && *sent != Option.Off) std::abort();
        break;
    case TOptionType::Spin: {
        const long long number = std::stoll(*sent);
        if (number < Option.Min || number > Option.Max || std::to_string(number) != *sent)
            std::abort();
        break;
    }
    case TOptionType::Combo:
        if (std::find(Option.Choices.begin(), Option.Choices.end(), *sent) == Option.Choices.end())
            std::abort();
        break;
    case TOptionType::Button:
        if (!sent->empty() || !Value.empty()) std::abort();
        break;
    default:
        if (*sent != Value) std::abort();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    const std::size_t lf = input.find('\n');
    const std::string line = input.substr(0, lf);
    const std::string value = lf == std::string::npos ? std::string() : input.substr(lf + 1);
    if (const auto move = ParseBestMove(line)) {
        if (line.rfind("bestmove", 0) != 0) std::abort();
        if (move->find_first_of(" \t") != std::string::npos) std::abort();
        if (*move == "(none)" || *move == "0000") std::abort();
        if (!move->empty() && line.find(*move) == std::string::npos) std::abort();
    }
    if (const auto option = ParseUciOptionLine(line)) {
        const std::string& name = option->Name;
        if (name.empty() || line.rfind("option name ", 0) != 0 ||
            line.find(name, 12) == std::string::npos)
            std::abort();
        if (name.front() == ' ' || name.back() == ' ') std::abort();
        CheckValue(*option, value);
    }
    return 0;
}
