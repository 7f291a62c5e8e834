// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the processes a test started, by a marker in their environment, not by name.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// A marker "CHESSTERVIX_TEST_MARK=<unique value>" set in this program's environment for the
// guard's lifetime: every process started meanwhile, and everything they start, inherits it.
class TProcessMarker {
  public:
    TProcessMarker();
    // Kills whatever still carries the marker, then restores the environment.
    ~TProcessMarker();
    TProcessMarker(const TProcessMarker&) = delete;
    TProcessMarker& operator=(const TProcessMarker&) = delete;

    // The environment entry, NAME=VALUE.
    const std::string& Entry() const { return FEntry; }
    // The live (not zombie) processes other than this one that carry the marker.
    std::vector<pid_t> Marked() const;
    // True once no process carries the marker, polling for at most Timeout.
    bool NoneLeftWithin(std::chrono::milliseconds Timeout) const;

  private:
    std::string FEntry;
    std::string FPrevious;
    bool FHadPrevious = false;
};

// The live (not zombie) processes other than this one whose environment holds Entry exactly.
std::vector<pid_t> ProcessesWithEntry(const std::string& Entry);
