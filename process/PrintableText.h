// SPDX-License-Identifier: GPL-3.0-or-later
// Text another program sent, made safe to quote in a message or a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as it stands where it is valid UTF-8, with what a terminal or a message could
// misread shown as a visible escape: the C0 and C1 control characters and DEL as \n, \t,
// \r or \xHH (\u00HH for C1), the line, paragraph and direction controls as \uHHHH, and
// each byte that is not part of valid UTF-8 as \xHH. Cut, a character or an escape never
// split, to what fits in Limit bytes, and then marked "...".
std::string PrintableText(std::string_view Text, std::size_t Limit);
