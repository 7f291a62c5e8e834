// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at the processes the process tests start.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <unistd.h>

#include "ProcessScan.h"

// True while Pid exists and is not a zombie.
inline bool Alive(pid_t Pid) {
    return !ProcessEnded(Pid);
}

// The first line of Fd, up to 63 bytes, without its line end.
inline std::string ReadLine(int Fd) {
    std::string line;
    char byte;
    while (line.size() < 63 && ::read(Fd, &byte, 1) == 1 && byte != '\n') line += byte;
    return line;
}

// Bytes that differ from one place to the next, so that a piece read or sent twice, skipped or
// lost shows.
inline std::string Pattern(std::size_t Size) {
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i) bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}
