// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFiles.h"

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks in Held those of Files that process Pid (its folder /proc/<Pid>/fd) holds open.
void MarkHeldBy(const std::string& Pid, const std::vector<TFileId>& Files,
                std::vector<bool>& Held) {
    const std::string folder = "/proc/" + Pid + "/fd";
    DIR* descriptors = ::opendir(folder.c_str());
    // A process that has ended since it was listed, or whose descriptors may not be looked at,
    // adds nothing to Held.
    if (descriptors == nullptr) return;
    while (const dirent* entry = ::readdir(descriptors)) {
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        // stat follows the link to the open file itself, so a file renamed or deleted since it was
        // opened still matches by device and inode.
        if (::stat((folder + "/" + entry->d_name).c_str(), &info) != 0) continue;
        for (std::size_t i = 0; i < Files.size(); ++i)
            if (info.st_dev == Files[i].Device && info.st_ino == Files[i].Inode) Held[i] = true;
    }
    ::closedir(descriptors);
}

} // namespace

std::vector<bool> OpenElsewhere(const std::vector<TFileId>& Files) {
    std::vector<bool> held(Files.size(), false);
    if (Files.empty()) return held;
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return held;
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        std::strtol(entry->d_name, &end, 10);
        // Only a name that is a number to its end is a process: "123" passes, "self" and "12a" do
        // not.
        if (end == entry->d_name || *end != '\0' || self == entry->d_name) continue;
        // Held is shared by all the calls and its entries only turn from false to true.
        MarkHeldBy(entry->d_name, Files, held);
    }
    ::closedir(processes);
    return held;
}
