// SPDX-License-Identifier: GPL-3.0-or-later
#include "CloseSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr int HandledSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the live instance's pipe, for the signal handler.
std::atomic<int> NoteFd{-1};

// Signal handler: notes the signal's number in the pipe; async-signal-safe. A full pipe
// drops the note, as one pending close is as good as many.
void NoteSignal(int Signal) {
    const int Saved = errno;
    const unsigned char Number = static_cast<unsigned char>(Signal);
    const int Fd = NoteFd.load();
    if (Fd >= 0) {
        while (::write(Fd, &Number, 1) < 0 && errno == EINTR) {
        }
    }
    errno = Saved;
}

} // namespace

TCloseSignals::TCloseSignals(TSignalEvent OnSignal, QObject* Owner)
    : QObject(Owner), FOnSignal(std::move(OnSignal)) {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC | O_NONBLOCK) < 0)
        throw std::system_error(errno, std::generic_category());
    FRead = Ends[0];
    FWrite = Ends[1];
    FNotifier = new QSocketNotifier(FRead, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TCloseSignals::Deliver);
    NoteFd = FWrite;
    struct sigaction Action {};
    Action.sa_handler = NoteSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) ::sigaction(HandledSignals[i], &Action, &FPrevious[i]);
}

TCloseSignals::~TCloseSignals() {
    for (int i = 0; i < 3; ++i) ::sigaction(HandledSignals[i], &FPrevious[i], nullptr);
    NoteFd = -1;
    delete FNotifier;
    ::close(FRead);
    ::close(FWrite);
}

void TCloseSignals::Deliver() {
    unsigned char Numbers[64];
    ssize_t Got;
    while ((Got = ::read(FRead, Numbers, sizeof Numbers)) > 0 || (Got < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < Got; ++i)
            if (FOnSignal) FOnSignal(Numbers[i]);
    }
}
