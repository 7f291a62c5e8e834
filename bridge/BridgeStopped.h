// SPDX-License-Identifier: GPL-3.0-or-later
// A wait for the engine cut short because the game or a signal asked the bridge to end.
#pragma once

#include <stdexcept>

// Raised from a wait for the engine when its stop asks the bridge to end: no failure of
// the engine, and nothing to report.
class EBridgeStopped : public std::runtime_error {
  public:
    EBridgeStopped() : std::runtime_error("the bridge was asked to end") {}
};
