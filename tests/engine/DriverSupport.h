// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine driver's tests share: their settings and the games they play through it.
#pragma once

#include <string>
#include <vector>

#include "ChessPosition.h"
#include "CraftyThinker.h"

// The driver's settings with "st <Seconds>" as the move time of the set-up.
TCraftySettings WithMoveTime(const std::string& Seconds, TCraftySettings Settings = {});
// The driver's settings whose set-up ends with "setboard <Fen>": each start of the engine
// plays from that position (White to move).
TCraftySettings FromPosition(const std::string& Fen, TCraftySettings Settings = {});

// Sends the user's moves (e2e4), reading each answer; returns the answers (flipped orientation).
std::vector<TChessMove> Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves);

// The reply the driver gives for Black's board move Text (e7e5), flipped orientation.
TChessMove Flipped(const std::string& Text);
