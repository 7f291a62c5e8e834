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
    struct stat info {};
    // Folders are ruled out by their type, because X_OK on a folder means leave to search it and
    // would succeed.
    return ::stat(Path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           ::access(Path.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgram(const std::string& Program, const std::string& SearchPath) {
    if (Program.empty() || Program.find('/') != std::string::npos) return Program;
    std::size_t begin = 0;
    // The bound includes the size itself, so that an empty entry at the end counts: for "/bin:"
    // (size 5) the second round begins at 5 and looks in ".".
    while (begin <= SearchPath.size()) {
        std::size_t end = SearchPath.find(':', begin);
        if (end == std::string::npos) end = SearchPath.size();
        const std::string folder = end > begin ? SearchPath.substr(begin, end - begin) : ".";
        const std::string candidate = folder + "/" + Program;
        if (IsProgram(candidate)) return candidate;
        begin = end + 1;
    }
    return Program;
}

std::string ProgramSearchPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::string CurrentFolder() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means that the path does not fit, so the buffer doubles (256, 512 and so on);
        // another error would not go away by retrying.
        if (errno != ERANGE) throw std::system_error(errno, std::generic_category());
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}
