// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting received text into lines, for the console channel and the engine bridge alike.
#pragma once

#include <string>
#include <string_view>

// What becomes of a CR right before a line's end: kept in the line, or dropped with the end.
enum class TLineCr { Kept, Dropped };

// Moves the first complete line of Buffer (without End) into Line and removes it and its End
// from Buffer; with Cr Dropped, a CR right before End is left out of Line too. False, Buffer
// untouched, when End is empty or not found.
bool TakeLine(std::string& Buffer, std::string_view End, std::string& Line,
              TLineCr Cr = TLineCr::Kept);
