// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitStop.h"

#include <cerrno>

// Waits on the caller's descriptors and the stop's in a single poll, working on a copy so that Fds
// keeps its size and order. The caller's revents are copied back before the stop is asked, and a
// stop wins over input that is ready at the same time. After an interrupted poll Fds is left
// untouched, so callers should pass revents as 0.
TReadResult PollWithStop(std::vector<pollfd>& Fds, TWaitStop* Stop, int TimeoutMs) {
    const std::size_t own = Fds.size();
    std::vector<pollfd> all = Fds;
    if (Stop != nullptr)
        for (const int fd : Stop->Descriptors()) all.push_back({fd, POLLIN, 0});
    const int ready = poll(all.data(), nfds_t(all.size()), TimeoutMs);
    if (ready < 0) return errno == EINTR ? TReadResult::Line : TReadResult::Failed;
    for (std::size_t i = 0; i < own; ++i) Fds[i].revents = all[i].revents;
    for (std::size_t i = own; i < all.size(); ++i)
        if (all[i].revents != 0 && Stop->Stopped()) return TReadResult::Stopped;
    return ready == 0 ? TReadResult::TimedOut : TReadResult::Line;
}
