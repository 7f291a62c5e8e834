// SPDX-License-Identifier: GPL-3.0-or-later
#include "CloseSignals.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <QSocketNotifier>

namespace {

constexpr int HandledSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the live instance's pipe, for the signal handler.
std::atomic<int> NoteFd{-1};
// The live instance's patience, and when the oldest note it has not read was written (on
// the monotonic clock, in nanoseconds; 0 when every note is read).
std::atomic<std::int64_t> PatienceNs{0};
std::atomic<std::int64_t> UnreadSince{0};

// The monotonic clock in nanoseconds; async-signal-safe.
std::int64_t NowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Signal handler: notes the signal's number in the pipe; async-signal-safe. A full pipe
// drops the note, as one pending close is as good as many. When a note has waited unread
// for longer than the patience, the event loop is stuck: the signal's default action is
// put back and the signal raised again, which ends the program.
void NoteSignal(int Signal) {
    const int saved = errno;
    const std::int64_t now = NowNs();
    std::int64_t since = 0;
    if (!UnreadSince.compare_exchange_strong(since, now) && now - since >= PatienceNs.load()) {
        ::signal(Signal, SIG_DFL);
        ::raise(Signal);
        errno = saved;
        return;
    }
    const unsigned char number = static_cast<unsigned char>(Signal);
    const int fd = NoteFd.load();
    if (fd >= 0) {
        while (::write(fd, &number, 1) < 0 && errno == EINTR) {
        }
    }
    errno = saved;
}

} // namespace

TCloseSignals::TCloseSignals(TSignalEvent OnSignal, QObject* Owner,
                             std::chrono::milliseconds Patience)
    : QObject(Owner), FOnSignal(std::move(OnSignal)) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) < 0)
        throw std::system_error(errno, std::generic_category());
    FRead = ends[0];
    FWrite = ends[1];
    FNotifier = new QSocketNotifier(FRead, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TCloseSignals::Deliver);
    NoteFd = FWrite;
    PatienceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Patience).count();
    UnreadSince = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) ::sigaction(HandledSignals[i], &action, &FPrevious[i]);
}

TCloseSignals::~TCloseSignals() {
    for (int i = 0; i < 3; ++i) ::sigaction(HandledSignals[i], &FPrevious[i], nullptr);
    NoteFd = -1;
    delete FNotifier;
    ::close(FRead);
    ::close(FWrite);
}

void TCloseSignals::Deliver() {
    std::vector<unsigned char> noted;
    unsigned char numbers[64];
    ssize_t got;
    while ((got = ::read(FRead, numbers, sizeof numbers)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) noted.insert(noted.end(), numbers, numbers + got);
    // Every note is read: a signal from now on waits afresh (one written since the last read
    // waits for the next call, and only looks younger than it is).
    UnreadSince = 0;
    for (const unsigned char signal : noted)
        if (FOnSignal) FOnSignal(signal);
}
