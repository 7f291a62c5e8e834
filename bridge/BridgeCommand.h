// SPDX-License-Identifier: GPL-3.0-or-later
// The driver's lines as commands: set-up, "new", "quit", or a move of the user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class TCommandKind { Empty, Quiet, Hash, MoveTime, New, SetBoard, Quit, Move, Invalid };

// Value: megabytes for Hash, milliseconds for MoveTime. Text: the move for Move,
// the FEN text for SetBoard, the message for Invalid.
struct TCommand {
    TCommandKind Kind = TCommandKind::Empty;
    int Value = 0;
    std::string Text;
};

// Reads one line (line end already removed); blanks around it are ignored.
TCommand ParseCommand(std::string_view Line);

// A hash size such as 64m, 512k, 1g or a byte count, in whole megabytes (at least 1).
std::optional<int> ParseHashMegabytes(std::string_view Text);

// Seconds a move such as 3 or 0.05 (above 0, at most an hour), in milliseconds (at least 1).
std::optional<int> ParseMoveTimeMs(std::string_view Text);
