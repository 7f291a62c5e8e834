// SPDX-License-Identifier: GPL-3.0-or-later
// The reply verb of chess-probe: what the built-in opponent makes of a position.
#pragma once

#include <ostream>

#include "FenReader.h"

// "<best> <second> <Best score> <Second score> <chosen>" in real ranks, or "none"
// when the side to move has no legal move. Random's state carries over from call
// to call, as it does through a game.
void PrintReply(const TFenPosition& Fen, std::ostream& Out);
