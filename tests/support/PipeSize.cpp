// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipeSize.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// What the link at Path names ("pipe:[123]"), or "".
std::string LinkTarget(const std::string& Path) {
    char Target[256];
    // readlink adds no terminating zero, so the returned size sets the length of the string.
    const ssize_t Size = ::readlink(Path.c_str(), Target, sizeof Target);
    return Size > 0 ? std::string(Target, std::size_t(Size)) : std::string();
}

} // namespace

bool ShrinkChildPipe(pid_t Pid, int ChildFd, int Bytes) {
    const std::string Pipe =
        LinkTarget("/proc/" + std::to_string(Pid) + "/fd/" + std::to_string(ChildFd));
    if (Pipe.rfind("pipe:", 0) != 0) return false;
    DIR* Folder = ::opendir("/proc/self/fd");
    if (Folder == nullptr) return false;
    bool Done = false;
    while (const dirent* Entry = ::readdir(Folder)) {
        const int Fd = std::atoi(Entry->d_name);
        // Skips "." and ".." and the descriptor opened for this listing.
        if (Entry->d_name[0] == '.' || Fd == ::dirfd(Folder)) continue;
        if (LinkTarget(std::string("/proc/self/fd/") + Entry->d_name) != Pipe) continue;
        // The kernel may round the size up and returns what it set, so more than Bytes is a
        // success; a failure gives -1.
        Done = ::fcntl(Fd, F_SETPIPE_SZ, Bytes) >= Bytes;
        // One matching descriptor is enough, since both ends share one buffer.
        break;
    }
    ::closedir(Folder);
    return Done;
}
