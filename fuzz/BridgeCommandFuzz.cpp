// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a line of the game's driver and as engine.conf, and checks what the
// bridge makes of it: values within their bounds, messages without control bytes, moves and
// FEN texts taken from the line. Engine command lines are split by process/'s splitter, which
// the CommandLine target fuzzes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BridgeCommand.h"
#include "EngineChoice.h"

namespace {

// Aborts unless Text is free of control bytes.
void CheckPrintable(const std::string& Text) {
    for (const char c : Text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
}

// Checks the command read from Line.
void CheckCommand(const std::string& Line) {
    const TCommand command = ParseCommand(Line);
    switch (command.Kind) {
    case TCommandKind::Hash:
        if (command.Value < 1 || command.Value > (1 << 25)) std::abort();
        break;
    case TCommandKind::MoveTime:
        if (command.Value < 1 || command.Value > 3600000) std::abort();
        break;
    case TCommandKind::Invalid:
        if (command.Text.empty()) std::abort();
        CheckPrintable(command.Text);
        break;
    case TCommandKind::Move:
    case TCommandKind::SetBoard:
        if (Line.find(command.Text) == std::string::npos) std::abort();
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input(reinterpret_cast<const char*>(Data), Size);
    CheckCommand(input);
    TEngineSettings settings;
    std::string error;
    if (!ReadEngineSettings(input, settings, error) && error.rfind("line ", 0) != 0) std::abort();
    return 0;
}
