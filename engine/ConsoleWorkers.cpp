// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleWorkers.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "ChildProcess.h"
#include "OSError.h"

// Every worker and every hand-off event holds a shared pointer to the run, so the wake pipe is
// closed only after the last of them has let go and no poll or write here can meet a closed
// descriptor.
TConsoleRun::~TConsoleRun() {
    CloseDescriptor(WakeRead);
    CloseDescriptor(WakeWrite);
}

void TConsoleRun::Wake() const {
    // The readers poll WakeRead but do not take the byte out, so one write wakes both of them and
    // makes their later polls return at once too.
    const char byte = 1;
    while (::write(WakeWrite, &byte, 1) < 0 && errno == EINTR) {
    }
}

void TConsoleRun::Close() {
    std::unique_lock<std::mutex> guard(Lock);
    // Set under Lock, so that a worker in HandOver either sees Closing and turns back or is
    // already counted in Posting, which the wait below brings to 0.
    Closing = true;
    Changed.notify_all();
    Changed.wait(guard, [this] { return Posting == 0; });
    guard.unlock();
    // Readers asleep in poll do not hear Changed; only the pipe reaches them.
    Wake();
}

THandoffEvent::THandoffEvent(std::shared_ptr<TConsoleRun> ARun, std::shared_ptr<bool> Done,
                             THandoffKind AKind, const char* AData, std::size_t ASize)
    : QEvent(Type()), Run(std::move(ARun)), Kind(AKind), Data(AData), Size(ASize),
      FDone(std::move(Done)) {}

THandoffEvent::~THandoffEvent() {
    // A hand-off dropped unhandled was not looked at before.
    MarkReceived(this);
    --Run->Unhandled;
    // Setting the flag under Lock keeps the change from slipping in between the worker's test of
    // it and its falling asleep, which would lose the notification.
    std::lock_guard<std::mutex> guard(Run->Lock);
    *FDone = true;
    Run->Changed.notify_all();
}

QEvent::Type THandoffEvent::Type() {
    static const QEvent::Type Registered = QEvent::Type(QEvent::registerEventType());
    return Registered;
}

bool HandOver(const std::shared_ptr<TConsoleRun>& Run, THandoffKind Kind, const char* Data,
              std::size_t Size, bool Read) {
    {
        std::lock_guard<std::mutex> guard(Run->Lock);
        if (Run->Closing) {
            if (Read) --Run->Reading;
            return false;
        }
        ++Run->Posting;
    }
    auto done = std::make_shared<bool>(false);
    // Unhandled goes up before Reading goes down, so the two are never both 0 while a reader's
    // bytes are on their way.
    ++Run->Unhandled;
    if (Read) --Run->Reading;
    auto* event = new THandoffEvent(Run, done, Kind, Data, Size);
    MarkPosted(event);
    QCoreApplication::postEvent(Run->Receiver, event);
    std::unique_lock<std::mutex> guard(Run->Lock);
    --Run->Posting;
    Run->Changed.notify_all();
    // The event carries only a pointer to the worker's buffer, so the worker must not read into it
    // again before the event is destroyed.
    Run->Changed.wait(guard, [&] { return *done || Run->Closing; });
    return !Run->Closing;
}

void ReaderLoop(const TReadFunction& Read, THandoffKind Kind, const THandFunction& Hand) {
    char buffer[ReadChunkSize];
    for (;;) {
        const long count = Read(buffer, sizeof buffer);
        if (count > 0) {
            if (!Hand(Kind, buffer, std::size_t(count))) return;
            continue;
        }
        if (count < 0) {
            const std::string message = OSErrorMessage(int(-count));
            Hand(hkFailure, message.c_str(), message.size() + 1);
        }
        return;
    }
}

namespace {

// One read of Fd that also returns (with 0) on closing, or when the child has ended and
// nothing is left to read.
// Bytes read are counted in Run's Reading until their hand-off.
long ReadOrEnd(TConsoleRun& Run, int Fd, char* Buffer, std::size_t Capacity) {
    for (;;) {
        if (Run.Closing) return 0;
        // Sampled before the poll: an empty pipe proves the end only if the child had already
        // ended by then. If it ends later, the loop goes round once more and still finds its last
        // bytes. Draining does not wait for end of file, which may not come while another process
        // holds the pipe's write end.
        const bool draining = Run.ChildEnded;
        pollfd fds[2] = {{Fd, POLLIN, 0}, {Run.WakeRead, POLLIN, 0}};
        const int ready = ::poll(fds, 2, draining ? 0 : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -errno;
        }
        // Any event counts, not just POLLIN: a hang-up without data must reach read, which then
        // returns 0.
        if (fds[0].revents != 0) {
            ++Run.Reading;
            const long count = ::read(Fd, Buffer, Capacity);
            if (count > 0) return count;
            --Run.Reading;
            if (count == 0) return 0;
            if (errno == EINTR || errno == EAGAIN) continue;
            return -errno;
        }
        if (draining) return 0;
    }
}

// Counts one reader as done.
void ReaderDone(TConsoleRun& Run) {
    std::lock_guard<std::mutex> guard(Run.Lock);
    ++Run.ReadersDone;
    Run.Changed.notify_all();
}

} // namespace

void TReadBudget::Spend(long Count) {
    if (Count > 0) FUsed += std::size_t(Count);
}

void TReadBudget::Pace(TConsoleRun& Run, int Fd) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= FEnd) {
        FEnd = now + ReadWindow;
        FUsed = 0;
    }
    // Tested before a read, so the last chunk may overshoot: 63 full chunks make 64575 bytes,
    // below 65536, so a 64th is read and the pause comes at 65600.
    if (FUsed < ReadWindowBudget) return;
    std::size_t dropped = 0;
    while (Run.DropAllowed && dropped < ReadDropLimit) {
        char scratch[64u << 10];
        pollfd ready{Fd, POLLIN, 0};
        if (::poll(&ready, 1, 0) != 1 || (ready.revents & POLLIN) == 0) break;
        const ssize_t count = ::read(Fd, scratch, sizeof scratch);
        if (count <= 0) break;
        dropped += std::size_t(count);
    }
    // Rounded up, since a remainder of 0.3 ms cut down to 0 would skip the pause.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(FEnd - std::chrono::steady_clock::now());
    pollfd wake{Run.WakeRead, POLLIN, 0};
    if (left.count() > 0 && !Run.Closing) ::poll(&wake, 1, int(left.count()));
    FEnd = std::chrono::steady_clock::now() + ReadWindow;
    FUsed = 0;
}

void PipeReader(std::shared_ptr<TConsoleRun> Run, int Fd, THandoffKind Kind) {
    TReadBudget budget;
    ReaderLoop(
        [&](char* Buffer, std::size_t Capacity) {
            budget.Pace(*Run, Fd);
            const long count = ReadOrEnd(*Run, Fd, Buffer, Capacity);
            budget.Spend(count);
            return count;
        },
        Kind,
        [&](THandoffKind What, const char* Data, std::size_t Size) {
            // A failure message was never counted in Reading, so it must not be subtracted there.
            return HandOver(Run, What, Data, Size, What != hkFailure);
        });
    ReaderDone(*Run);
}

void ProcessWaiter(std::shared_ptr<TConsoleRun> Run) {
    siginfo_t info{};
    int result;
    // WNOWAIT leaves the ended child unreaped, so its process id cannot be reused before the owner
    // reaps it.
    do result = ::waitid(P_PID, id_t(Run->Process), &info, WEXITED | WNOWAIT);
    while (result < 0 && errno == EINTR);
    if (result < 0) return;
    // Must precede the wake, or a woken reader could find ChildEnded still false.
    Run->ChildEnded = true;
    Run->Wake();
    {
        std::unique_lock<std::mutex> guard(Run->Lock);
        // Waiting for both readers puts the exit behind all the output they hand over.
        Run->Changed.wait(guard, [&] { return Run->ReadersDone == 2 || Run->Closing; });
    }
    HandOver(Run, hkExit, nullptr, 0);
}
