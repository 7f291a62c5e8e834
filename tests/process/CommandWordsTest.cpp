// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandWords.h"

namespace {

using TWords = std::vector<std::string>;

TEST(CommandWords, SplitsAtBlanksAndHonoursQuotesAndEscapes) {
    // Quotes join what touches them, so a"b c"d is the single word "ab cd", and an empty pair of
    // quotes is a word of its own. Between single quotes a backslash is an ordinary character;
    // between double quotes it can protect a quote, and outside quotes a blank.
    const std::pair<const char*, TWords> Cases[] = {
        {"crafty/crafty", {"crafty/crafty"}},
        {"  prog  a\tb ", {"prog", "a", "b"}},
        {"\"my prog\" \"a b\" c", {"my prog", "a b", "c"}},
        {"prog \"\" ''", {"prog", "", ""}},
        {"a\"b c\"d", {"ab cd"}},
        {"'a \"b\" \\c'", {"a \"b\" \\c"}},
        {"\"a \\\" b\"", {"a \" b"}},
        {"a\\ b", {"a b"}},
        {"fairymax\t'/my engines/fmax.ini'", {"fairymax", "/my engines/fmax.ini"}},
        // No shell syntax: what a shell would run or redirect stays words of the command.
        {"engine;rm -rf x", {"engine;rm", "-rf", "x"}},
        {"$(echo hi) `id` a|b >out", {"$(echo", "hi)", "`id`", "a|b", ">out"}},
    };
    for (const auto& [Text, Words] : Cases) {
        TWords Got;
        std::string Error;
        EXPECT_TRUE(SplitCommandWords(Text, Got, Error)) << Text << ": " << Error;
        EXPECT_EQ(Got, Words) << Text;
    }
}

TEST(CommandWords, RefusesWhatDoesNotReadAndKeepsTheWords) {
    // A line of blanks counts as empty, since it holds no word. A quote left open or a backslash
    // with nothing after it is refused rather than completed.
    const std::pair<const char*, const char*> Cases[] = {{"", "empty"},
                                                         {"  \t", "empty"},
                                                         {"a 'b", "unclosed '"},
                                                         {"a \"b", "unclosed \""},
                                                         {"a\\", "backslash"}};
    for (const auto& [Text, What] : Cases) {
        // Starts with a word in it, so that a refused line which cleared or partly filled the
        // result would show.
        TWords Got{"kept"};
        std::string Error;
        EXPECT_FALSE(SplitCommandWords(Text, Got, Error)) << Text;
        EXPECT_NE(Error.find(What), std::string::npos) << Text << " gave: " << Error;
        EXPECT_EQ(Got, TWords{"kept"}) << Text;
    }
}

// A quoted word reads back as itself, one word, whatever bytes it holds.
TEST(CommandWords, AQuotedWordReadsBackAsItself) {
    // The hard words hold the quoting characters themselves, blanks, or nothing at all.
    const std::string Words[] = {"", "plain", "two words", "it's", "'", "\"\\$`\t", "a'b\"c\\d"};
    for (const std::string& Word : Words) {
        TWords Got;
        std::string Error;
        // The word added behind shows that the quoting closes where it should and that an empty
        // word keeps its place: "" must give two words, not one.
        ASSERT_TRUE(SplitCommandWords(QuoteCommandWord(Word) + " next", Got, Error)) << Word;
        EXPECT_EQ(Got, (TWords{Word, "next"})) << Word;
    }
}

} // namespace
