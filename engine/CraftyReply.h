// SPDX-License-Identifier: GPL-3.0-or-later
// The engine conversation as plain text: how an answer is recognised in the engine's output
// and read as a move.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "ChessPosition.h"

// What the engine's output holds so far in return for a move.
enum class TReplyKind { None, Answer, Refusal };

struct TReplyScan {
    TReplyKind Kind = TReplyKind::None;
    // Answer: the move text; Refusal: the refusing line without its prompts.
    std::string Text;
};

// What the output is searched for: the answer to the move Sent (coordinate text, empty for
// any), the Number-th of the engine's game (0 for any).
struct TAwaitedReply {
    std::string Sent;
    int Number = 0;
};

// Where a scan of growing output goes on: the start of the first line not yet complete,
// and how far that line has been searched for its end.
struct TScanPoint {
    std::size_t LineStart = 0;
    std::size_t Searched = 0;
};

// The first answer or refusal among the complete lines of Output (ended by LF, CR LF or a
// bare CR), looked for from At on. An answer is a line "Black(<n>): <move>" (trailing
// blanks and ECMA-48 attribute codes such as ESC "[0m" anywhere in it allowed) whose n is
// Awaited.Number, or else a line ending in ESC "[0m" LF, whose move text is the nine
// characters before its blank (ReplyWindow). A line "Black(<n>): ..." with another n is a
// stale answer and counts for nothing. A refusal is a line "Illegal move..." after any
// prompts that names Awaited.Sent. At moves on past what has been scanned, so that a later
// call with more output goes on from there.
TReplyScan ScanReply(const std::string& Output, TScanPoint& At, const TAwaitedReply& Awaited = {});

// The nine characters that end two before the ESC at Esc; the first nine when fewer precede it.
std::string ReplyWindow(const std::string& Output, std::size_t Esc);

// The move text of a window: from the second character after its first colon, or from
// its second character when it has no colon.
std::string ReplyMoveText(const std::string& Window);

// The engine's move in the flipped orientation. Texts under 3 characters give (0,0)->(1,1);
// castling (O-O, O-O-O, or with zeros) is given unmirrored; a promotion piece (e2e1q,
// e2e1=Q) is dropped.
TChessMove ParseReplyMove(const std::string& Text);

// The promotion piece that the answer Text names, lower-case (q, r, b or n; e2e1n, e2e1=N,
// e2xe1=R+), or 0 when it names none.
char ReplyPromotion(const std::string& Text);

// True when all four coordinates lie on the board.
bool OnBoard(const TChessMove& Move);

// The seconds a move of an "st <seconds>" command line, in milliseconds; nothing for any
// other line or for a time that is not above 0.
std::optional<std::chrono::milliseconds> MoveTimeOf(const std::string& Line);
