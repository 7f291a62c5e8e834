// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFile.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// True when Path names an executable file that is not a folder.
bool IsProgram(const std::string& Path) {
    struct stat Info {};
    // The folder test is needed because X_OK also succeeds on a folder that may be searched.
    return ::stat(Path.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode) &&
           ::access(Path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgram(const std::string& Program, const std::string& SearchPath) {
    if (Program.empty() || Program.find('/') != std::string::npos) return Program;
    std::size_t Begin = 0;
    // Begin may equal the size, so that an empty last entry still counts: "/bin:" gives "/bin",
    // then Begin 5 equals the size and gives ".". An empty SearchPath gives "." once in the same
    // way.
    while (Begin <= SearchPath.size()) {
        std::size_t End = SearchPath.find(':', Begin);
        if (End == std::string::npos) End = SearchPath.size();
        const std::string Folder = End > Begin ? SearchPath.substr(Begin, End - Begin) : ".";
        const std::string Candidate = Folder + "/" + Program;
        if (IsProgram(Candidate)) return Candidate;
        Begin = End + 1;
    }
    return Program;
}

std::string ProgramSearchPath() {
    const char* Path = std::getenv("PATH");
    return Path != nullptr ? Path : "/usr/local/bin:/usr/bin:/bin";
}

std::string CurrentFolder() {
    std::vector<char> Buffer(256);
    while (::getcwd(Buffer.data(), Buffer.size()) == nullptr) {
        // ERANGE alone means that the buffer is too small, and it doubles from 256 to 512 and on;
        // another error would come back at each try, so it is raised.
        if (errno != ERANGE) throw std::system_error(errno, std::generic_category());
        Buffer.resize(Buffer.size() * 2);
    }
    return Buffer.data();
}
