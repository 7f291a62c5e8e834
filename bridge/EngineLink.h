// SPDX-License-Identifier: GPL-3.0-or-later
// What the bridge gives every engine it starts: what cuts the waits for it short, how
// long they are, and where the engine's standard error goes on.
#pragma once

#include <unistd.h>

#include "BridgeTimes.h"
#include "WaitStop.h"

struct TEngineLink {
    // What may cut every wait for the engine short; nullptr: nothing does.
    TWaitStop* Stop = nullptr;
    TBridgeTimes Times;
    // Where what the engine writes to its standard error is passed on.
    int ErrorFd = STDERR_FILENO;
};
