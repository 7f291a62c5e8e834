// SPDX-License-Identifier: GPL-3.0-or-later
// What cuts the bridge's waits short, and a poll that heeds it.
#pragma once

#include <poll.h>
#include <vector>

#include "LineBuffer.h"

// What cuts a wait short: descriptors watched beside the one waited on, and whether one of
// them being readable means stop.
class TWaitStop {
  public:
    virtual ~TWaitStop() = default;
    // The descriptors to watch for input.
    virtual std::vector<int> Descriptors() const = 0;
    // Asked when one of the Descriptors is readable: true when the wait is to end.
    virtual bool Stopped() = 0;
};

// Polls Fds (setting their revents) together with Stop's descriptors for up to TimeoutMs
// (negative: no limit): Line when one of Fds is ready or the poll was interrupted,
// TimedOut, Stopped when a descriptor of Stop is readable and Stop says so, or Failed.
TReadResult PollWithStop(std::vector<pollfd>& Fds, TWaitStop* Stop, int TimeoutMs);
