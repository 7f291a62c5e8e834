// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandWords.h"

namespace {

using TWords = std::vector<std::string>;

// Quotes group characters without ending a word, so a"b c"d is the single word ab cd, and an empty
// pair still makes a word. Inside single quotes a backslash is an ordinary character; inside
// double quotes it can escape the quote.
TEST(CommandWords, SplitsAtBlanksAndHonoursQuotesAndEscapes) {
    const std::pair<const char*, TWords> cases[] = {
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
    for (const auto& [Text, Words] : cases) {
        TWords got;
        std::string error;
        EXPECT_TRUE(SplitCommandWords(Text, got, error)) << Text << ": " << error;
        EXPECT_EQ(got, Words) << Text;
    }
}

TEST(CommandWords, RefusesWhatDoesNotReadAndKeepsTheWords) {
    const std::pair<const char*, const char*> cases[] = {{"", "empty"},
                                                         {"  \t", "empty"},
                                                         {"a 'b", "unclosed '"},
                                                         {"a \"b", "unclosed \""},
                                                         {"a\\", "backslash"}};
    for (const auto& [Text, What] : cases) {
        // Filled beforehand to show that a refused text leaves the caller's words untouched, even
        // when, as in a 'b, a whole word was read before the fault.
        TWords got{"kept"};
        std::string error;
        EXPECT_FALSE(SplitCommandWords(Text, got, error)) << Text;
        // Only a telling part of the message is compared, so its wording can change around that
        // part.
        EXPECT_NE(error.find(What), std::string::npos) << Text << " gave: " << error;
        EXPECT_EQ(got, TWords{"kept"}) << Text;
    }
}

// A quoted word reads back as itself, one word, whatever bytes it holds.
TEST(CommandWords, AQuotedWordReadsBackAsItself) {
    // The empty word has to come out as something quoted, or it would vanish and next would be
    // read as the first word.
    const std::string words[] = {"", "plain", "two words", "it's", "'", "\"\\$`\t", "a'b\"c\\d"};
    for (const std::string& word : words) {
        TWords got;
        std::string error;
        // The word added behind shows that the quoting closes properly: an open quote or a
        // trailing backslash would draw the blank and next into the first word.
        ASSERT_TRUE(SplitCommandWords(QuoteCommandWord(word) + " next", got, error)) << word;
        EXPECT_EQ(got, (TWords{word, "next"})) << word;
    }
}

} // namespace
