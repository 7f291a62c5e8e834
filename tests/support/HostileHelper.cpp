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
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (Socket < 0) return 1;
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(std::uint16_t(Port));
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) return 2;
    return ::write(Socket, "escaped", 7) == 7 ? 0 : 3;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return 64;
    const std::string Mode = argv[1];
    if (Mode == "nondumpable") {
        if (::prctl(PR_SET_DUMPABLE, 0) != 0) return 1;
        ::setsid();
        WaitForever();
    }
    if (Mode == "wipe-environment") {
        for (char** Entry = environ; *Entry != nullptr; ++Entry)
            std::memset(*Entry, 'x', std::strlen(*Entry));
        ::setsid();
        WaitForever();
    }
    if (Mode == "subreaper") {
        if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return 1;
        ::execvp(argv[2], argv + 2);
        return 127;
    }
    if (Mode == "connect") return Connect(std::atoi(argv[2]));
    return 64;
}
