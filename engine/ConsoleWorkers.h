// SPDX-License-Identifier: GPL-3.0-or-later
// The worker side of the console channel: the state one child's workers share with the
// owner, the synchronous hand-off to the owner's thread, and the three thread bodies.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>

#include <QEvent>
#include <QObject>

// What a hand-off carries to the owner's thread.
enum THandoffKind { hkOutput, hkError, hkFailure, hkExit };

// The largest read of a reader.
constexpr std::size_t ReadChunkSize = 1025;

// What a reader hands over in each window of ReadWindow at most. Beyond it, it pauses until
// the window ends, so that a flood of output costs the program little: the child is held
// back by its full pipe. While dropping is allowed, it first drops what the pipe holds,
// ReadDropLimit bytes at most, so that the child goes on.
constexpr std::size_t ReadWindowBudget = 64u << 10;
constexpr std::size_t ReadDropLimit = 256u << 10;
constexpr std::chrono::milliseconds ReadWindow{50};

// State of one started child, shared by its workers and the channel. Workers touch the
// channel only to post to Receiver, and never once Closing is set and Posting is 0.
struct TConsoleRun {
    QObject* Receiver = nullptr;
    pid_t Process = 0;
    int WakeRead = -1, WakeWrite = -1;
    std::mutex Lock;
    std::condition_variable Changed;
    std::atomic<bool> Closing{false};
    std::atomic<bool> ChildEnded{false};
    int Posting = 0;
    int ReadersDone = 0;
    // Hand-offs posted and not yet handled or dropped.
    std::atomic<int> Unhandled{0};
    // Readers between finding bytes in their pipe and counting their hand-off as unhandled:
    // what has left the pipe is still on its way.
    std::atomic<int> Reading{0};
    // The readers may drop what exceeds their budget.
    std::atomic<bool> DropAllowed{false};

    ~TConsoleRun();
    // Makes every reader's wait return.
    void Wake() const;
    // Stops all hand-offs; returns once no worker is posting any more.
    void Close();
};

// One hand-off; its destruction (handled or dropped) releases the waiting worker.
class THandoffEvent : public QEvent {
  public:
    THandoffEvent(std::shared_ptr<TConsoleRun> Run, std::shared_ptr<bool> Done, THandoffKind Kind,
                  const char* Data, std::size_t Size);
    ~THandoffEvent() override;
    // The event type of every hand-off.
    static QEvent::Type Type();

    std::shared_ptr<TConsoleRun> Run;
    THandoffKind Kind;
    const char* Data;
    std::size_t Size;

  private:
    std::shared_ptr<bool> FDone;
};

#if defined(__SANITIZE_THREAD__)
#define CHESS_RACE_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CHESS_RACE_CHECKED 1
#endif
#endif
#ifdef CHESS_RACE_CHECKED
extern "C" void __tsan_acquire(void* Address);
extern "C" void __tsan_release(void* Address);
#endif

// Qt's event queue orders what a thread did before posting an event before that event's
// delivery, but ThreadSanitizer cannot see into a Qt that was not built for it. The poster
// marks the event just before posting it; the receiver marks it before its first look.
inline void MarkPosted([[maybe_unused]] const QEvent* Event) {
#ifdef CHESS_RACE_CHECKED
    __tsan_release(const_cast<QEvent*>(Event));
#endif
}
inline void MarkReceived([[maybe_unused]] const QEvent* Event) {
#ifdef CHESS_RACE_CHECKED
    __tsan_acquire(const_cast<QEvent*>(Event));
#endif
}

// Hands the bytes to the owner's thread and waits until they are handled; false once closing.
// Read: the bytes are a reader's, counted in Run's Reading until now.
bool HandOver(const std::shared_ptr<TConsoleRun>& Run, THandoffKind Kind, const char* Data,
              std::size_t Size, bool Read = false);

// Reads: >0 bytes read, 0 at the end, <0 the negated errno of a failure.
using TReadFunction = std::function<long(char* Buffer, std::size_t Capacity)>;
using THandFunction = std::function<bool(THandoffKind Kind, const char* Data, std::size_t Size)>;

// Reads chunks and hands them over as Kind until the end; a failure is handed over once
// (as hkFailure with its zero-terminated message) and ends the loop.
void ReaderLoop(const TReadFunction& Read, THandoffKind Kind, const THandFunction& Hand);

// A reader's budget of the current window of ReadWindow.
class TReadBudget {
  public:
    // Counts Count bytes read (nothing for Count <= 0).
    void Spend(long Count);
    // Once the window's budget is spent: drops what Fd holds (ReadDropLimit at most) if Run
    // allows it, pauses until the window ends (or until Run's wake), and starts a new one.
    void Pace(TConsoleRun& Run, int Fd);

  private:
    std::chrono::steady_clock::time_point FEnd{};
    std::size_t FUsed = 0;
};

// Thread body: reads Fd until its end, the child's end (then drains what is left) or closing,
// within the budget of each window (ReadWindowBudget).
void PipeReader(std::shared_ptr<TConsoleRun> Run, int Fd, THandoffKind Kind);

// Thread body: waits for the child's end and, once both readers are done, reports it.
void ProcessWaiter(std::shared_ptr<TConsoleRun> Run);
