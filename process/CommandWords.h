// SPDX-License-Identifier: GPL-3.0-or-later
// A command line as words: the one splitter of command lines, and the quoting that it reads
// back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a command line into words at blanks and tabs; single quotes keep everything,
// double quotes all but backslash escapes, and a backslash outside single quotes takes the
// next character as it stands. No other shell syntax is known. False, with Error, for an
// unclosed quote, a trailing backslash or no words at all; Words is then left alone.
bool SplitCommandWords(std::string_view Text, std::vector<std::string>& Words, std::string& Error);

// Word quoted so that SplitCommandWords, and the shell too, read it back as one word,
// whatever it holds.
std::string QuoteCommandWord(std::string_view Word);
