// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool ReadWhole(int Descriptor, std::string& Text) {
    char Buffer[4096];
    for (;;) {
        const ssize_t Count = ::read(Descriptor, Buffer, sizeof Buffer);
        if (Count > 0) {
            Text.append(Buffer, std::size_t(Count));
        } else if (Count == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool ReadProcFile(const std::string& Path, std::string& Text) {
    Text.clear();
    const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0) return false;
    const bool Read = ReadWhole(Descriptor, Text);
    ::close(Descriptor);
    if (!Read) Text.clear();
    return Read;
}
