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
    std::vector<std::string> Items;
    std::string Item;
    for (const char c : Line + ' ') {
        if (c != ' ' && c != '\t') {
            Item += c;
        } else if (!Item.empty()) {
            Items.push_back(Item);
            Item.clear();
        }
    }
    return Items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string Line(reinterpret_cast<const char*>(Data), Size);
    std::vector<std::string> Words;
    std::string Error;
    const bool Read = SplitCommandWords(Line, Words, Error);
    if (!Read && Error.empty()) std::abort();
    if (Line.find_first_of("'\"\\") == std::string::npos) {
        const std::vector<std::string> Expected = Pieces(Line);
        if (Read != !Expected.empty() || (Read && Words != Expected)) std::abort();
    }
    if (!Read) return 0;
    std::string Quoted;
    for (const std::string& Word : Words) Quoted += QuoteCommandWord(Word) + " ";
    std::vector<std::string> Again;
    if (!SplitCommandWords(Quoted, Again, Error) || Again != Words) std::abort();
    for (const std::string& Word : Words)
        if (Word.find('/') != std::string::npos && FindProgram(Word, "/nonexistent") != Word)
            std::abort();
    return 0;
}
