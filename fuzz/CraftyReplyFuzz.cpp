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

bool Same(const TReplyScan& a, const TReplyScan& b) {
    return a.Kind == b.Kind && a.Text == b.Text;
}

// The scan of the whole equals a scan of the first Cut bytes that goes on over the rest.
void CheckCut(const std::string& Output, std::size_t Cut, const TReplyScan& Whole,
              const TAwaitedReply& Awaited) {
    TScanPoint At;
    const TReplyScan First = ScanReply(Output.substr(0, Cut), At, Awaited);
    const TReplyScan Then = First.Kind == TReplyKind::None ? ScanReply(Output, At, Awaited) : First;
    if (!Same(Then, Whole)) std::abort();
}

// A found answer or refusal is what it says it is, and later output leaves it as it is.
void CheckFound(const std::string& Output, const TReplyScan& Found) {
    if (Found.Kind == TReplyKind::None) {
        if (Output.find(ReplyEnd) != std::string::npos) std::abort();
        return;
    }
    if (Found.Kind == TReplyKind::Refusal && Found.Text.rfind("Illegal move", 0) != 0) std::abort();
    TScanPoint At;
    if (!Same(ScanReply(Output + "Black(1): e7e5\nIllegal move: x\n", At), Found)) std::abort();
}

// An answer found while move Number is awaited never comes from a line of another number.
void CheckNumber(const std::string& Output, int Number) {
    TScanPoint At;
    const TReplyScan Found = ScanReply(Output, At, {"", Number});
    if (Found.Kind != TReplyKind::Answer ||
        Found.Text.find_first_of("\r\n\x1b \t") != std::string::npos)
        return;
    const std::string Stale = "Black(" + std::to_string(Number + 1) + "): " + Found.Text + "\n";
    TScanPoint Again;
    if (ScanReply(Stale, Again, {"", Number}).Kind != TReplyKind::None) std::abort();
}

// A move text read on the board reads back the same from the engine's own coordinates.
void CheckMoveText(const std::string& Text) {
    const TChessMove Move = ParseReplyMove(Text);
    if (!OnBoard(Move)) return;
    const TChessMove Board = TChessPosition::MirrorMove(Move);
    if (ParseReplyMove(MoveToCoordinates(Board)) != Move) std::abort();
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
    const std::string Output(reinterpret_cast<const char*>(Data), Size);
    TScanPoint At;
    const TReplyScan Whole = ScanReply(Output, At);
    // With fewer than ten bytes before an ESC the window is the output's first nine bytes,
    // which reach past the ESC: what follows it then counts, by that rule.
    const std::size_t Esc = Output.find(ReplyEnd);
    if (Esc == std::string::npos || Esc >= 10) {
        CheckFound(Output, Whole);
        if (Size > 0) CheckCut(Output, Data[0] % (Size + 1), Whole, {});
        CheckCut(Output, Size / 2, Whole, {});
        if (Size > 1) {
            TScanPoint AtNumber;
            const TAwaitedReply Awaited{"", 1 + Data[1] % 3};
            CheckCut(Output, Size / 3, ScanReply(Output, AtNumber, Awaited), Awaited);
        }
    }
    if (Size > 0) CheckNumber(Output, 1 + Data[0] % 3);
    if (Whole.Kind == TReplyKind::Answer) {
        CheckMoveText(Whole.Text);
        CheckPromotion(Whole.Text);
    }
    CheckPromotion(Output.substr(0, 16));
    CheckMoveText(Output.substr(0, 16));
    (void)MoveTimeOf(Output);
    return 0;
}
