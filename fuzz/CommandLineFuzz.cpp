// SPDX-License-Identifier: GPL-3.0-or-later
// Splits arbitrary command lines into items and checks that the items, quoted and joined
// again, split back to themselves; that a line without quotes splits at its blanks; and
// that the program file is resolved by its rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// The items joined with blanks, each in double quotes.
std::string Quoted(const std::vector<std::string>& Items) {
    std::string Line;
    for (const std::string& Item : Items) Line += (Line.empty() ? "\"" : " \"") + Item + "\"";
    return Line;
}

// The pieces of Line between blanks and tabs, empty ones left out.
std::vector<std::string> Words(const std::string& Line) {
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
    const std::vector<std::string> Items = SplitCommandLine(Line);
    for (const std::string& Item : Items)
        if (Item.find('"') != std::string::npos) std::abort();
    if (SplitCommandLine(Quoted(Items)) != Items) std::abort();
    if (Line.find('"') == std::string::npos && Items != Words(Line)) std::abort();
    const std::string Folder = "/nonexistent-folder";
    for (const std::string& Program : Items) {
        const std::string File = ResolveProgram(Program, Folder);
        if (Program.empty() || Program.front() == '/') {
            if (File != Program) std::abort();
        } else if (Program.find('/') != std::string::npos) {
            if (File != Folder + "/" + Program) std::abort();
        } else if (File != Program) {
            std::abort();
        }
    }
    return 0;
}
