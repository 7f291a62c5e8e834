// SPDX-License-Identifier: GPL-3.0-or-later
// Text another program sent, made safe to quote in a message or a log line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text with every byte outside printable ASCII shown as '?', cut to Limit bytes and
// then marked "...".
std::string PrintableText(std::string_view Text, std::size_t Limit);
