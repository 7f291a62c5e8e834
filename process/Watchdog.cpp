// SPDX-License-Identifier: GPL-3.0-or-later
#include "Watchdog.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "Descendants.h"

namespace {

// How long the watchdog keeps looking for marked processes once the program has ended.
constexpr std::chrono::seconds SweepTime{3};

// Puts /dev/null on the three standard streams, so that the watchdog holds no terminal and
// no pipe of whoever started the program.
void QuietStreams() {
    const int Null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (Null < 0) return;
    for (int Fd = 0; Fd < 3; ++Fd) ::dup2(Null, Fd);
    if (Null > 2) ::close(Null);
}

// The watchdog's whole life: waits for the end of Program (the pipe's end), then ends what
// carries its mark.
[[noreturn]] void WatchOver(pid_t Program, int Read, int Write) {
    ::close(Write);
    ::setsid();
    QuietStreams();
    const int Kept = ::fcntl(Read, F_DUPFD_CLOEXEC, 3);
    if (Kept < 0) ::_exit(1);
    if (Kept > 3) ::close_range(3, unsigned(Kept - 1), 0);
    ::close_range(unsigned(Kept + 1), ~0U, 0);
    [[maybe_unused]] const int Moved = ::chdir("/");
    char Byte;
    for (;;) {
        const ssize_t Got = ::read(Kept, &Byte, 1);
        if (Got == 0 || (Got < 0 && errno != EINTR)) break;
    }
    EndMarkedDescendants(Program, SweepTime);
    ::_exit(0);
}

} // namespace

bool StartWatchdog() {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) < 0) return false;
    const pid_t Program = ::getpid();
    const pid_t Watchdog = ::fork();
    if (Watchdog == 0) WatchOver(Program, Ends[0], Ends[1]);
    ::close(Ends[0]);
    if (Watchdog > 0) return true; // the write end stays open until this program ends
    ::close(Ends[1]);
    return false;
}
