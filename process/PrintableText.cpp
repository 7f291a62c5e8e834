// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintableText.h"

namespace {

constexpr char Digits[] = "0123456789abcdef";

// One character of the text: its code point and its length in bytes; Length 1 and
// CodePoint -1 for a byte that does not start valid UTF-8.
struct TCharacter {
    long CodePoint;
    std::size_t Length;
};

// The byte At of Text as a number.
unsigned Byte(std::string_view Text, std::size_t At) {
    return static_cast<unsigned char>(Text[At]);
}

// The character that starts at At: a shortest-form sequence of at most U+10FFFF and no
// surrogate, or a single invalid byte.
TCharacter ReadCharacter(std::string_view Text, std::size_t At) {
    const unsigned lead = Byte(Text, At);
    if (lead < 0x80) return {static_cast<long>(lead), 1};
    std::size_t length = 0;
    long point = 0, least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, point = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, point = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return {-1, 1};
    }
    if (At + length > Text.size()) return {-1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = Byte(Text, At + i);
        if ((next & 0xc0) != 0x80) return {-1, 1};
        point = (point << 6) | static_cast<long>(next & 0x3f);
    }
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return {-1, 1};
    return {point, length};
}

// True for the characters that move the cursor, end a line or reorder the text around them.
bool IsControl(long CodePoint) {
    return CodePoint < 0x20 || (CodePoint >= 0x7f && CodePoint <= 0x9f) || CodePoint == 0x2028 ||
           CodePoint == 0x2029 || (CodePoint >= 0x200e && CodePoint <= 0x200f) ||
           (CodePoint >= 0x202a && CodePoint <= 0x202e) ||
           (CodePoint >= 0x2066 && CodePoint <= 0x2069);
}

// Appends Prefix and Value as Count hexadecimal digits.
void AppendHex(std::string& Shown, const char* Prefix, unsigned long Value, int Count) {
    Shown += Prefix;
    for (int shift = 4 * (Count - 1); shift >= 0; shift -= 4)
        Shown += Digits[(Value >> shift) & 0xf];
}

// Appends the visible escape of the control character CodePoint.
void AppendEscape(std::string& Shown, long CodePoint) {
    switch (CodePoint) {
    case '\n':
        Shown += "\\n";
        return;
    case '\t':
        Shown += "\\t";
        return;
    case '\r':
        Shown += "\\r";
        return;
    default:
        if (CodePoint < 0x80)
            AppendHex(Shown, "\\x", static_cast<unsigned long>(CodePoint), 2);
        else
            AppendHex(Shown, "\\u", static_cast<unsigned long>(CodePoint), 4);
    }
}

} // namespace

std::string PrintableText(std::string_view Text, std::size_t Limit) {
    std::string shown;
    std::size_t at = 0;
    while (at < Text.size()) {
        const TCharacter character = ReadCharacter(Text, at);
        std::string piece;
        if (character.CodePoint < 0)
            AppendHex(piece, "\\x", Byte(Text, at), 2);
        else if (IsControl(character.CodePoint))
            AppendEscape(piece, character.CodePoint);
        else
            piece.assign(Text.substr(at, character.Length));
        if (shown.size() + piece.size() > Limit) break;
        shown += piece;
        at += character.Length;
    }
    if (at < Text.size()) shown += "...";
    return shown;
}
