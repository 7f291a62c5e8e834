// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoveText.h"

namespace {

// A file letter a..h and a rank digit 1..8.
bool IsFile(char C) {
    return C >= 'a' && C <= 'h';
}
bool IsRank(char C) {
    return C >= '1' && C <= '8';
}

// The lower-case form of an ASCII letter.
char Lower(char C) {
    return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

} // namespace

std::optional<TMoveText> ParseMoveText(std::string_view Text) {
    if (Text.size() != 4 && Text.size() != 5) return std::nullopt;
    // Only the shape is checked: e2e2 passes, and legality is not looked at.
    if (!IsFile(Text[0]) || !IsRank(Text[1]) || !IsFile(Text[2]) || !IsRank(Text[3]))
        return std::nullopt;
    TMoveText result;
    // Files and ranks count from 0, so e7e8q gives 4, 6, 4, 7; the letter goes to Promotion, and
    // the move's last field stays 0.
    result.Move = TChessMove{Text[0] - 'a', Text[1] - '1', Text[2] - 'a', Text[3] - '1', 0};
    if (Text.size() == 5) {
        const char piece = Lower(Text[4]);
        // Another fifth letter is not ignored: e7e8k is no move at all.
        if (piece != 'q' && piece != 'r' && piece != 'b' && piece != 'n') return std::nullopt;
        result.Promotion = piece;
    }
    return result;
}

std::string Announcement(int Number, std::string_view MoveText) {
    return "Black(" + std::to_string(Number) + "): " + std::string(MoveText) + " \x1b[0m\n";
}
