// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes waiting to go out on a non-blocking pipe, for the console channel and the bridge alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a non-blocking descriptor has not taken yet, in order; each Flush writes as much of it
// as the descriptor takes then, and what it does not take waits for the next.
class TWriteQueue {
  public:
    // Bytes to go out after those waiting.
    void Add(std::string_view Bytes) { FUnsent.append(Bytes); }
    // Writes what waits to Fd as far as Fd takes it now, a closed reader giving EPIPE, never
    // SIGPIPE; 0, the rest still waiting, when Fd is full, else the errno of the failed
    // write, with nothing left waiting.
    int Flush(int Fd);
    // Drops what waits.
    void Clear() { FUnsent.clear(); }

    bool Empty() const { return FUnsent.empty(); }
    std::size_t Size() const { return FUnsent.size(); }

  private:
    std::string FUnsent;
};
