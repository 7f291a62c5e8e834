// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the "#!" line of arbitrary file heads and checks what the reading promises: an
// interpreter only for a script, taken from it and never holding a blank or a line feed,
// and the line's CR taken for part of the interpreter only when the line ends in one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string head(reinterpret_cast<const char*>(Data), Size);
    const TScriptLine line = ReadScriptLine(head);
    if (line.Script != (head.rfind("#!", 0) == 0)) std::abort();
    if (!line.Script && (!line.Interpreter.empty() || line.EndsInCr)) std::abort();
    if (line.Interpreter.find_first_of(" \t\n") != std::string::npos) std::abort();
    if (line.CrInInterpreter && !line.EndsInCr) std::abort();
    if (!line.Interpreter.empty() && head.find(line.Interpreter) == std::string::npos) std::abort();
    return 0;
}
