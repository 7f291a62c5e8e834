// SPDX-License-Identifier: GPL-3.0-or-later
#include "WriteQueue.h"

#include <cerrno>

#include "ChildProcess.h"

// Writes from the front of the queue and erases what went out; EAGAIN keeps the rest, other errors
// drop it.
int TWriteQueue::Flush(int Fd) {
    if (FUnsent.empty()) return 0;
    std::size_t written = 0;
    const int error = WriteSome(Fd, FUnsent.data(), FUnsent.size(), written);
    FUnsent.erase(0, written);
    if (error == 0 || error == EAGAIN) return 0;
    FUnsent.clear();
    return error;
}
