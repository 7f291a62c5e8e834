// SPDX-License-Identifier: GPL-3.0-or-later
// What a hostile engine does that a shell cannot: the tests' scripts call it.
//   hostile_helper nondumpable WORD      hides itself from /proc readers, leaves its session
//                                        and waits forever (WORD names it for the tests)
//   hostile_helper wipe-environment WORD overwrites its own environment and waits forever
//   hostile_helper subreaper PROGRAM ARG... runs PROGRAM as the reaper of its orphans
//   hostile_helper connect PORT          connects to 127.0.0.1:PORT and says "escaped"
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace {

// Waits until killed.
[[noreturn]] void WaitForever() {
    for (;;) ::pause();
}

// Connects to 127.0.0.1:Port and writes a word there; 0 when it got through.
int Connect(int Port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
    return ::write(socket, "escaped", 7) == 7 ? 0 : 3;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return 64;
    const std::string mode = argv[1];
    if (mode == "nondumpable") {
        if (::prctl(PR_SET_DUMPABLE, 0) != 0) return 1;
        ::setsid();
        WaitForever();
    }
    if (mode == "wipe-environment") {
        for (char** entry = environ; *entry != nullptr; ++entry)
            std::memset(*entry, 'x', std::strlen(*entry));
        ::setsid();
        WaitForever();
    }
    if (mode == "subreaper") {
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return 1;
        ::execvp(argv[2], argv + 2);
        return 127;
    }
    if (mode == "connect") return Connect(std::atoi(argv[2]));
    return 64;
}
