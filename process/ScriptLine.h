// SPDX-License-Identifier: GPL-3.0-or-later
// The "#!" line of a script, as the system reads it to start the script.
#pragma once

#include <cstddef>
#include <string>

// The most bytes of a file's head worth reading for its "#!" line.
inline constexpr std::size_t ScriptHeadSize = 256;

// What the first line of a file names to run it.
struct TScriptLine {
    // The file begins with "#!".
    bool Script = false;
    // The interpreter's path as the system takes it: up to the first blank or the line's
    // end, without a CR that ends the line.
    std::string Interpreter;
    // The line ends in CR before its LF (a file with Windows line ends): the system takes
    // the CR as part of the interpreter's path, or of its argument.
    bool EndsInCr = false;
    // The CR belongs to the interpreter's path: it follows the path directly.
    bool CrInInterpreter = false;
};

// The "#!" line at the start of Head, the first bytes of a file.
TScriptLine ReadScriptLine(const std::string& Head);
