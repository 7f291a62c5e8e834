// SPDX-License-Identifier: GPL-3.0-or-later
// Line ends of the console channel, both directions; TakeLine (TextLine.h) cuts at them.
#pragma once

#include <cstdint>
#include <string>

#include "TextLine.h"

// The line end of both directions: none, CR LF, or the one character SplitChar.
enum TSplitMode : std::uint8_t { smNone = 0, sm0D0A = 1, smSplitchar = 2 };

// The bytes that end a line under Mode; empty for smNone.
std::string LineEnd(TSplitMode Mode, char SplitChar);
