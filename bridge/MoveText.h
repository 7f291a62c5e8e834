// SPDX-License-Identifier: GPL-3.0-or-later
// Move text of the bridge's conversation: coordinate moves in and out, the announcement.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ChessPosition.h"

// A move read from coordinate text, in the board orientation (White moves up),
// with the promotion letter it carried (lower case), or 0.
struct TMoveText {
    TChessMove Move;
    char Promotion = 0;
};

// Reads e2e4 or e7e8q (promotion letter q, r, b or n, either case); nothing for other text.
std::optional<TMoveText> ParseMoveText(std::string_view Text);

// The announcement of Black's move: "Black(<n>): <move>", a blank, ESC "[0m", LF.
std::string Announcement(int Number, std::string_view MoveText);
