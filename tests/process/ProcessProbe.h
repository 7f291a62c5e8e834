// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at the processes the process tests start.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// True while Pid exists and is not a zombie.
inline bool Alive(pid_t Pid) {
    char State = '?';
    FILE* File = std::fopen(("/proc/" + std::to_string(Pid) + "/stat").c_str(), "r");
    if (File == nullptr) return false;
    const int Read = std::fscanf(File, "%*d %*s %c", &State);
    std::fclose(File);
    return Read == 1 && State != 'Z';
}

// The first line of Fd, up to 63 bytes, without its line end.
inline std::string ReadLine(int Fd) {
    std::string Line;
    char Byte;
    while (Line.size() < 63 && ::read(Fd, &Byte, 1) == 1 && Byte != '\n') Line += Byte;
    return Line;
}
