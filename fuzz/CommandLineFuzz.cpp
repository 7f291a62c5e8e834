// SPDX-License-Identifier: GPL-3.0-or-later
// Splits arbitrary command lines into words and checks that the words, quoted and joined
// again, split back to themselves; that a line without quotes or backslashes splits at its
// blanks; and that a program path is never looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandWords.h"
#include "ProgramFile.h"

namespace {

// The pieces of Line between blanks and tabs, empty ones left out.
std::vector<std::string> Pieces(const std::string& Line) {
    std::vector<std::string> items;
    std::string item;
    for (const char c : Line + ' ') {
        if (c != ' ' && c != '\t') {
            item += c;
        } else if (!item.empty()) {
            items.push_back(item);
            item.clear();
        }
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    std::vector<std::string> words;
    std::string error;
    const bool read = SplitCommandWords(line, words, error);
    if (!read && error.empty()) std::abort();
    if (line.find_first_of("'\"\\") == std::string::npos) {
        const std::vector<std::string> expected = Pieces(line);
        if (read != !expected.empty() || (read && words != expected)) std::abort();
    }
    if (!read) return 0;
    std::string quoted;
    for (const std::string& word : words) quoted += QuoteCommandWord(word) + " ";
    std::vector<std::string> again;
    if (!SplitCommandWords(quoted, again, error) || again != words) std::abort();
    for (const std::string& word : words)
        if (word.find('/') != std::string::npos && FindProgram(word, "/nonexistent") != word)
            std::abort();
    return 0;
}
