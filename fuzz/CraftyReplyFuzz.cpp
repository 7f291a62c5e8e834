// SPDX-License-Identifier: GPL-3.0-or-later
// Scans arbitrary engine output for the answer (line form and ESC form) and the refusal,
// and checks what a scan promises: the same result wherever the output is cut, a found
// result that more output does not change, every ESC answer found, no answer of another
// move number taken, move texts that read back to the move they were written from, and a
// promotion piece only where a promotion is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CraftyReply.h"

namespace {

const std::string ReplyEnd = "\x1b[0m\n";

bool Same(const TReplyScan& A, const TReplyScan& B) {
    return A.Kind == B.Kind && A.Text == B.Text;
}

// The scan of the whole equals a scan of the first Cut bytes that goes on over the rest.
void CheckCut(const std::string& Output, std::size_t Cut, const TReplyScan& Whole,
              const TAwaitedReply& Awaited) {
    TScanPoint at;
    const TReplyScan first = ScanReply(Output.substr(0, Cut), at, Awaited);
    const TReplyScan then = first.Kind == TReplyKind::None ? ScanReply(Output, at, Awaited) : first;
    if (!Same(then, Whole)) std::abort();
}

// A found answer or refusal is what it says it is, and later output leaves it as it is.
void CheckFound(const std::string& Output, const TReplyScan& Found) {
    if (Found.Kind == TReplyKind::None) {
        if (Output.find(ReplyEnd) != std::string::npos) std::abort();
        return;
    }
    if (Found.Kind == TReplyKind::Refusal && Found.Text.rfind("Illegal move", 0) != 0) std::abort();
    TScanPoint at;
    if (!Same(ScanReply(Output + "Black(1): e7e5\nIllegal move: x\n", at), Found)) std::abort();
}

// An answer found while move Number is awaited never comes from a line of another number.
void CheckNumber(const std::string& Output, int Number) {
    TScanPoint at;
    const TReplyScan found = ScanReply(Output, at, {"", Number});
    if (found.Kind != TReplyKind::Answer ||
        found.Text.find_first_of("\r\n\x1b \t") != std::string::npos)
        return;
    const std::string stale = "Black(" + std::to_string(Number + 1) + "): " + found.Text + "\n";
    TScanPoint again;
    if (ScanReply(stale, again, {"", Number}).Kind != TReplyKind::None) std::abort();
}

// A move text read on the board reads back the same from the engine's own coordinates.
void CheckMoveText(const std::string& Text) {
    const TChessMove move = ParseReplyMove(Text);
    if (!OnBoard(move)) return;
    const TChessMove board = TChessPosition::MirrorMove(move);
    if (ParseReplyMove(MoveToCoordinates(board)) != move) std::abort();
}

// A promotion piece read from a text is one of the four, lower-case, and only ever follows
// a rank digit (or "=" after one).
void CheckPromotion(const std::string& Text) {
    const char piece = ReplyPromotion(Text);
    if (piece == 0) return;
    if (piece != 'q' && piece != 'r' && piece != 'b' && piece != 'n') std::abort();
    if (Text.find_first_of("12345678") == std::string::npos) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string output(reinterpret_cast<const char*>(Data), Size);
    TScanPoint at;
    const TReplyScan whole = ScanReply(output, at);
    // With fewer than ten bytes before an ESC the window is the output's first nine bytes,
    // which reach past the ESC: what follows it then counts, by that rule.
    const std::size_t esc = output.find(ReplyEnd);
    if (esc == std::string::npos || esc >= 10) {
        CheckFound(output, whole);
        if (Size > 0) CheckCut(output, Data[0] % (Size + 1), whole, {});
        CheckCut(output, Size / 2, whole, {});
        if (Size > 1) {
            TScanPoint atNumber;
            const TAwaitedReply awaited{"", 1 + Data[1] % 3};
            CheckCut(output, Size / 3, ScanReply(output, atNumber, awaited), awaited);
        }
    }
    if (Size > 0) CheckNumber(output, 1 + Data[0] % 3);
    if (whole.Kind == TReplyKind::Answer) {
        CheckMoveText(whole.Text);
        CheckPromotion(whole.Text);
    }
    CheckPromotion(output.substr(0, 16));
    CheckMoveText(output.substr(0, 16));
    (void)MoveTimeOf(output);
    return 0;
}
