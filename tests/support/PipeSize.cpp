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
    // readlink adds no terminator, so only the bytes it counted are used; a failure gives "".
    char target[256];
    const ssize_t size = ::readlink(Path.c_str(), target, sizeof target);
    return size > 0 ? std::string(target, std::size_t(size)) : std::string();
}

} // namespace

bool ShrinkChildPipe(pid_t Pid, int ChildFd, int Bytes) {
    const std::string pipe =
        LinkTarget("/proc/" + std::to_string(Pid) + "/fd/" + std::to_string(ChildFd));
    // This also refuses a child that is gone, whose link reads as "".
    if (pipe.rfind("pipe:", 0) != 0) return false;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return false;
    bool done = false;
    while (const dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        // "." and ".." would turn into descriptor 0, and the scan's own folder descriptor is no
        // candidate.
        if (entry->d_name[0] == '.' || fd == ::dirfd(folder)) continue;
        if (LinkTarget(std::string("/proc/self/fd/") + entry->d_name) != pipe) continue;
        // The kernel may round the size up and returns what it set, so more than Bytes is a
        // success; -1 is a failure.
        done = ::fcntl(fd, F_SETPIPE_SZ, Bytes) >= Bytes;
        break;
    }
    ::closedir(folder);
    return done;
}
