// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <sys/stat.h>

// Splits a command line into items and picks the program file to start; the two functions share no
// state.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine) {
    std::vector<std::string> Items;
    std::string Item;
    bool InItem = false, Quoted = false;
    for (const char c : CommandLine) {
        if (c == '"') {
            Quoted = !Quoted;
            // A quote alone opens an item, so "" yields an empty one, while a"b c"d gives the
            // single item ab cd. An unclosed quote runs to the end of the text.
            InItem = true;
        } else if ((c == ' ' || c == '\t') && !Quoted) {
            if (InItem) Items.push_back(Item);
            Item.clear();
            InItem = false;
        } else {
            Item += c;
            InItem = true;
        }
    }
    if (InItem) Items.push_back(Item);
    return Items;
}

namespace {

// True when Path names an existing file that is not a folder.
bool IsFile(const std::string& Path) {
    // stat follows links, so a link to a folder is turned down and a dangling one counts as
    // missing.
    struct stat Info;
    return stat(Path.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
}

} // namespace

std::string ResolveProgram(const std::string& Program, const std::string& Folder) {
    if (Program.empty() || Program.front() == '/') return Program;
    const std::string Local = Folder + "/" + Program;
    if (Program.find('/') != std::string::npos) return Local;
    return IsFile(Local) ? Local : Program;
}
