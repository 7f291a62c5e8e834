// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the chosen engine with the protocol it speaks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChessEngine.h"
#include "EngineChoice.h"
#include "EngineLink.h"
#include "LineBuffer.h"

// The protocol of the program Argv, asked "uci" and, at once, "xboard" and "protover 2":
// UCI when it answers "uciok" first, xboard when it answers with features first; Unknown,
// with Error, when it does not start, ends, or stays silent for Link.Times.DetectMs.
// Raises EBridgeStopped when Link's stop cuts the wait short.
TProtocol DetectProtocol(const std::vector<std::string>& Argv, const TEngineLink& Link,
                         std::string& Error);

// Starts Spec's engine, linked by Link, within Link.Times.StartMs,
// finding out its protocol first when Spec does not give it; a program named without a
// folder is looked for on PATH, then in /usr/games. Nothing, with Error, when it does not
// start, and at once when the program is this very one; raises EBridgeStopped on a stop.
std::unique_ptr<TChessEngine> StartEngine(const TEngineSpec& Spec, const TEngineLink& Link,
                                          std::string& Error);

// "UCI", "xboard", or "" for a protocol still to be found out.
const char* ProtocolName(TProtocol Protocol);
