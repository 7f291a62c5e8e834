// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandWords.h"

#include <utility>

// One pass over the characters, with quote holding the open quote character (0 for none) and
// inWord telling an empty word from no word.
bool SplitCommandWords(std::string_view Text, std::vector<std::string>& Words, std::string& Error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (c == '\\') {
            // Tested before the double-quote branch, so a backslash escapes inside double quotes
            // too: "a\"b" gives a"b.
            if (++i == Text.size()) {
                Error = "the command line ends in a backslash";
                return false;
            }
            word += Text[i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Set by the quote itself, so that '' yields an empty word; a closing quote does not
            // end the word, so a'b c'd is the one word ab cd.
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        Error = std::string("the command line has an unclosed ") + quote;
        return false;
    }
    if (inWord) words.push_back(word);
    if (words.empty()) {
        Error = "the command line is empty";
        return false;
    }
    // Handed over only here, so a failure leaves the caller's Words untouched.
    Words = std::move(words);
    return true;
}

// Single quotes keep every character but the single quote, which goes as \'.
std::string QuoteCommandWord(std::string_view Word) {
    std::string quoted = "'";
    // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
    for (const char c : Word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
