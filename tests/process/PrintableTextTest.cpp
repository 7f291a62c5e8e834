// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include <gtest/gtest.h>

#include "PrintableText.h"

namespace {

// Control bytes, DEL and bytes above ASCII become '?'; text over the limit is cut and
// marked, text at the limit is not.
TEST(PrintableText, HidesWhatATerminalOrMessageCouldMisreadAndCutsLongText) {
    const struct {
        std::string Text;
        std::size_t Limit;
        std::string Shown;
    } Cases[] = {
        {"e2e4", 40, "e2e4"},
        {"\x1b[0m\n", 40, "?[0m?"},
        {"a\x7f"
         "b\tc\r",
         40, "a?b?c?"},
        {"\xd0\x9d\xd0\xb5\xd1\x82", 40, "??????"},
        {std::string(100, 'x'), 40, std::string(40, 'x') + "..."},
        {std::string(40, 'x'), 40, std::string(40, 'x')},
        {"", 40, ""},
        {"abc", 0, "..."},
    };
    for (const auto& Case : Cases) EXPECT_EQ(PrintableText(Case.Text, Case.Limit), Case.Shown);
}

} // namespace
