// SPDX-License-Identifier: GPL-3.0-or-later
// The stop of a signal: a pipe that the signal's handler writes to.
#pragma once

#include <vector>

#include "WaitStop.h"

// A pipe that a signal handler writes to: once it is readable, every wait ends.
class TStopPipe : public TWaitStop {
  public:
    explicit TStopPipe(int Fd) : FFd(Fd) {}
    std::vector<int> Descriptors() const override { return {FFd}; }
    bool Stopped() override { return true; }

  private:
    int FFd;
};
