// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting received text into lines and trimming them, for the console channel and the engine
// bridge alike.
#pragma once

#include <string>
#include <string_view>

// What becomes of a CR right before a line's end: kept in the line, or dropped with the end.
// The blanks around a received line: spaces, tabs and a CR that a line's end leaves.
inline constexpr std::string_view LineBlanks = " \t\r";

// Text without the bytes of Blanks at either end; empty when it holds nothing else.
std::string_view TrimText(std::string_view Text, std::string_view Blanks = LineBlanks);

enum class TLineCr { Kept, Dropped };

// Moves the first complete line of Buffer (without End) into Line and removes it and its End
// from Buffer; with Cr Dropped, a CR right before End is left out of Line too. False, Buffer
// untouched, when End is empty or not found.
bool TakeLine(std::string& Buffer, std::string_view End, std::string& Line,
              TLineCr Cr = TLineCr::Kept);
