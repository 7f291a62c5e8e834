// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The most read at once.
constexpr std::size_t ChunkSize = 65536;

} // namespace

// Appends in chunks, growing Text before each read and trimming it after, so bytes already in Text
// count toward Limit.
bool ReadWhole(int Descriptor, std::string& Text, std::size_t Limit) {
    while (Text.size() < Limit) {
        const std::size_t had = Text.size();
        // With an empty Text and a Limit of 70000, a full first read of 65536 leaves room for
        // 4464.
        const std::size_t room = std::min(Limit - had, ChunkSize);
        Text.resize(had + room);
        const ssize_t got = ::read(Descriptor, Text.data() + had, room);
        const int error = errno;
        // Also runs on failure, so Text never keeps unfilled bytes.
        Text.resize(had + (got > 0 ? std::size_t(got) : 0));
        if (got == 0) return true;
        if (got < 0 && error != EINTR) {
            errno = error;
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const std::string& Path, std::string& Text, std::size_t Limit) {
    const int descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return false;
    const bool read = ReadWhole(descriptor, Text, Limit);
    // Saved because close may overwrite the errno that ReadWhole left.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return read;
}
