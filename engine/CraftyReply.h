// SPDX-License-Identifier: GPL-3.0-or-later
// The engine conversation as plain text: the move line sent and the answer read back.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "ChessPosition.h"

// Position of the ESC of the first ESC "[0m" LF in Output, or std::string::npos.
std::size_t FindReplyEnd(const std::string& Output);

// What the engine's output holds so far in return for a move.
enum class TReplyKind { None, Answer, Refusal };

struct TReplyScan {
    TReplyKind Kind = TReplyKind::None;
    // Answer: the move text; Refusal: the refusing line without its prompts.
    std::string Text;
};

// Where a scan of growing output goes on: the start of the first line not yet complete,
// and how far that line has been searched for its end.
struct TScanPoint {
    std::size_t LineStart = 0;
    std::size_t Searched = 0;
};

// The first answer or refusal among the complete lines of Output, looked for from At on:
// a line ending in ESC "[0m" LF (the move text of its window), a line "Black(<n>): <move>"
// ended by LF or CR LF, or a line "Illegal move..." after any prompts that names Sent (any
// such line when Sent is empty). Lines ended by a bare CR are search lines and count for
// nothing. At moves on past what has been scanned, so that a later call with more output
// goes on from there.
TReplyScan ScanReply(const std::string& Output, TScanPoint& At, const std::string& Sent = "");

// The nine characters that end two before the ESC at Esc; the first nine when fewer precede it.
std::string ReplyWindow(const std::string& Output, std::size_t Esc);

// The move text of a window: from the second character after its first colon, or from
// its second character when it has no colon.
std::string ReplyMoveText(const std::string& Window);

// The engine's move in the flipped orientation. Texts under 3 characters give (0,0)->(1,1);
// castling is given unmirrored; a promotion piece (e2e1q, e2e1=Q) is dropped.
TChessMove ParseReplyMove(const std::string& Text);

// True when all four coordinates lie on the board.
bool OnBoard(const TChessMove& Move);

// The seconds a move of an "st <seconds>" command line, in milliseconds; nothing for any
// other line or for a time that is not above 0.
std::optional<std::chrono::milliseconds> MoveTimeOf(const std::string& Line);
