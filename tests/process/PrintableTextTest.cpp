// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include <gtest/gtest.h>

#include "PrintableText.h"

namespace {

// Valid UTF-8 stays as it is; control characters (C0, DEL, C1, line and direction controls)
// and the bytes of invalid UTF-8 (stray continuation bytes, overlong forms, surrogates,
// code points past U+10FFFF, cut sequences) become visible escapes. What is shown over the
// limit is cut before the character or escape that would cross it, and marked; what
// ends at the limit is not.
TEST(PrintableText, KeepsUtf8AndShowsControlsAndInvalidBytesAsEscapes) {
    const struct {
        std::string Text;
        std::size_t Limit;
        std::string Shown;
    } cases[] = {
        {"e2e4", 40, "e2e4"},
        {"/opt/Шахматы/stockfish", 40, "/opt/Шахматы/stockfish"},
        {"команда", 40, "команда"},
        {"日本 \xf0\x9f\x99\x82", 40, "日本 \xf0\x9f\x99\x82"},
        {"\x1b[0m\n", 40, "\\x1b[0m\\n"},
        {"a\x7f"
         "b\tc\r\x01",
         40, "a\\x7fb\\tc\\r\\x01"},
        {"a\xc2\x85"
         "b",
         40, "a\\u0085b"},
        {"\xe2\x80\xae"
         "evil\xe2\x80\xa8",
         40, "\\u202eevil\\u2028"},
        {"\xff\xfe", 40, "\\xff\\xfe"},
        {"\x80x", 40, "\\x80x"},
        {"\xc0\xaf", 40, "\\xc0\\xaf"},
        {"\xe0\x80\xaf", 40, "\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", 40, "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", 40, "\\xf4\\x90\\x80\\x80"},
        {"\xd0", 40, "\\xd0"},
        {"\xd0x", 40, "\\xd0x"},
        {"\\x1b", 40, "\\x1b"},
        {std::string(100, 'x'), 40, std::string(40, 'x') + "..."},
        {std::string(40, 'x'), 40, std::string(40, 'x')},
        {"abcЖ", 4, "abc..."},
        {"abcЖ", 5, "abcЖ"},
        {"\x01\x02\x03", 11, "\\x01\\x02..."},
        {"\x01\x02\x03", 12, "\\x01\\x02\\x03"},
        {"a\xff", 4, "a..."},
        {"", 40, ""},
        {"abc", 0, "..."},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PrintableText(test.Text, test.Limit), test.Shown) << test.Text;
}

// Whatever the bytes, the result holds no control byte, is valid UTF-8 again (showing it
// once more changes nothing) and, but for the mark, fits in the limit.
TEST(PrintableText, EveryByteGivesTextThatStaysAsItIs) {
    for (int first = 0; first < 256; ++first)
        for (int second : {0x00, 0x41, 0x80, 0x9f, 0xa0, 0xbf, 0xc0, 0xff}) {
            const std::string text{static_cast<char>(first), static_cast<char>(second), '\xbf',
                                   '\x80'};
            const std::string shown = PrintableText(text, 9);
            ASSERT_LE(shown.size(), 9u + 3u);
            for (const char c : shown)
                ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
            ASSERT_EQ(PrintableText(shown, 400), shown) << first << " " << second;
        }
}

} // namespace
