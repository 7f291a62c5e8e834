// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting lines out of a buffer: the console channel's ends (CR LF, one character) with CRs
// kept, and the bridge's LF with a CR before it dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextLine.h"

namespace {

struct TTakeCase {
    const char* Name;
    std::string End;
    TLineCr Cr;
    std::string Buffer;
    std::vector<std::string> Lines;
    std::string Left;
};

void PrintTo(const TTakeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TakeLineTest : public ::testing::TestWithParam<TTakeCase> {};

TEST_P(TakeLineTest, TakesEveryCompleteLineAndLeavesTheRest) {
    const TTakeCase& test = GetParam();
    std::string buffer = test.Buffer, line;
    std::vector<std::string> lines;
    while (TakeLine(buffer, test.End, line, test.Cr)) lines.push_back(line);
    EXPECT_EQ(lines, test.Lines);
    EXPECT_EQ(buffer, test.Left);
}

constexpr TLineCr Kept = TLineCr::Kept;
constexpr TLineCr Dropped = TLineCr::Dropped;

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeLineTest,
    ::testing::Values(
        // The bridge's lines: LF ends them, a CR right before it goes with it.
        TTakeCase{"LfDropsCrBeforeIt", "\n", Dropped, "ab\r\ncd\n", {"ab", "cd"}, ""},
        TTakeCase{"LfNoneYet", "\n", Dropped, "x", {}, "x"},
        TTakeCase{"LfEmptyLines", "\n", Dropped, "\r\n\n", {"", ""}, ""},
        TTakeCase{"LfInnerAndTrailingCrStay", "\n", Dropped, "a\rb\nc\r", {"a\rb"}, "c\r"},
        TTakeCase{"LfRestKept", "\n", Dropped, "e2e4\r\nnew", {"e2e4"}, "new"},
        TTakeCase{"LfOnlyOneCrDropped", "\n", Dropped, "a\r\r\n", {"a\r"}, ""},
        // The console channel's: the end as given, every CR kept.
        TTakeCase{"LfKeepsCr", "\n", Kept, "a\r\nb\n", {"a\r", "b"}, ""},
        TTakeCase{"CrLfWhole", "\r\n", Kept, "ab\r\n\r\ncd", {"ab", ""}, "cd"},
        TTakeCase{"CrLfLoneLfEndsNothing", "\r\n", Kept, "x\ny", {}, "x\ny"},
        TTakeCase{"CrLfDropsACrBeforeIt", "\r\n", Dropped, "a\r\r\n", {"a"}, ""},
        TTakeCase{"OtherCharacter", "#", Kept, "a#b#c", {"a", "b"}, "c"},
        // No end: nothing is ever a line.
        TTakeCase{"EmptyEndTakesNothing", "", Kept, "a\nb\r\n", {}, "a\nb\r\n"}),
    [](const ::testing::TestParamInfo<TTakeCase>& Info) { return std::string(Info.param.Name); });

// Trimming takes the given blanks off both ends only, and all of a text of blanks.
TEST(TrimTextTest, TakesTheBlanksOffBothEnds) {
    const struct {
        std::string Text;
        std::string Blanks;
        std::string Trimmed;
    } cases[] = {
        {" \t e2e4 \r", " \t\r", "e2e4"},
        {"go  depth 5\r\n", " \t\r", "go  depth 5\r\n"},
        {"\r name \t", " \t", "\r name"},
        {" \t\r ", " \t\r", ""},
        {"", " \t\r", ""},
        {"x", " \t\r", "x"},
        {std::string("\0a\0", 3), " ", std::string("\0a\0", 3)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TrimText(test.Text, test.Blanks), test.Trimmed) << test.Text;
    EXPECT_EQ(TrimText(" \tquit\r"), "quit");
}

} // namespace
