// SPDX-License-Identifier: GPL-3.0-or-later
// The engine driver's tests: access to its inner state, and what its tests share.
#pragma once

#include <string>
#include <vector>

#include "ChessPosition.h"
#include "CraftyThinker.h"

// What tests may see and set of a driver beyond its interface.
struct TCraftyThinkerAccess {
    // The engine output collected since the last move.
    static const std::string& Output(const TCraftyThinker& Driver);
    // Sets the engine's board to Fen, a position with White to move ("setboard"); the driver
    // follows that game, and the answers' numbers from the FEN's move number on.
    static void SetBoard(TCraftyThinker& Driver, const std::string& Fen);
};

// The driver's settings with "st <Seconds>" as the move time of the set-up.
TCraftySettings WithMoveTime(const std::string& Seconds, TCraftySettings Settings = {});

// Sends the user's moves (e2e4), reading each answer; returns the answers (flipped orientation).
std::vector<TChessMove> Play(TCraftyThinker& Engine, const std::vector<std::string>& Moves);

// The reply the driver gives for Black's board move Text (e7e5), flipped orientation.
TChessMove Flipped(const std::string& Text);
