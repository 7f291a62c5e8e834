// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintableText.h"

std::string PrintableText(std::string_view Text, std::size_t Limit) {
    std::string Shown;
    for (const char c : Text.substr(0, Limit)) {
        const auto Byte = static_cast<unsigned char>(c);
        Shown += Byte < 32 || Byte >= 127 ? '?' : c;
    }
    if (Text.size() > Limit) Shown += "...";
    return Shown;
}
