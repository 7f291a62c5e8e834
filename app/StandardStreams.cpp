// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// True when Fd is a closed descriptor.
bool IsClosed(int Fd) {
    return ::fcntl(Fd, F_GETFD) < 0 && errno == EBADF;
}

// Opens /dev/null as descriptor Fd, which is closed; false when that fails.
bool FillWithNull(int Fd) {
    int opened;
    do {
        opened = ::open("/dev/null", O_RDWR);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return false;
    if (opened == Fd) return true;
    // open takes the lowest free number, Fd when the lower ones are filled; else it moves.
    const bool copied = ::dup2(opened, Fd) == Fd;
    ::close(opened);
    return copied;
}

} // namespace

bool OpenStandardStreams() {
    bool filled = true;
    for (int fd = 0; fd <= 2; ++fd)
        if (IsClosed(fd) && !FillWithNull(fd)) filled = false;
    return filled;
}
