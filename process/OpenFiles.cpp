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
    const std::string Folder = "/proc/" + Pid + "/fd";
    DIR* Descriptors = ::opendir(Folder.c_str());
    // A process that has ended meanwhile, or whose folder may not be read, leaves Held as it was.
    if (Descriptors == nullptr) return;
    while (const dirent* Entry = ::readdir(Descriptors)) {
        if (Entry->d_name[0] == '.') continue;
        struct stat Info {};
        // stat follows the link to the open file itself, so a match rests on device and inode and
        // holds even after a rename. A descriptor closed since the listing fails here and is
        // passed over.
        if (::stat((Folder + "/" + Entry->d_name).c_str(), &Info) != 0) continue;
        // The search goes on after a match, so that a file listed twice in Files is marked at both
        // places.
        for (std::size_t i = 0; i < Files.size(); ++i)
            if (Info.st_dev == Files[i].Device && Info.st_ino == Files[i].Inode) Held[i] = true;
    }
    ::closedir(Descriptors);
}

} // namespace

std::vector<bool> OpenElsewhere(const std::vector<TFileId>& Files) {
    std::vector<bool> Held(Files.size(), false);
    if (Files.empty()) return Held;
    DIR* Processes = ::opendir("/proc");
    if (Processes == nullptr) return Held;
    const std::string Self = std::to_string(::getpid());
    while (const dirent* Entry = ::readdir(Processes)) {
        char* End = nullptr;
        std::strtol(Entry->d_name, &End, 10);
        // Only names that are digits to the end are processes: "self" stops at once, "12x" at the
        // x.
        if (End == Entry->d_name || *End != '\0' || Self == Entry->d_name) continue;
        MarkHeldBy(Entry->d_name, Files, Held);
    }
    ::closedir(Processes);
    return Held;
}
