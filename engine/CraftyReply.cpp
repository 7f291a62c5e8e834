// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyReply.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The attribute reset that ends an answer line, before its LF.
const std::string ResetCode = "\x1b[0m";
const std::string AnswerStart = "Black(";
const std::string RefusalStart = "Illegal move";
// Coordinate text: file "a" is column 0, rank "1" row 0.
constexpr char FileA = 'a';
constexpr char Rank1 = '1';

// True when C is one of Chars.
bool IsOneOf(char C, const char* Chars) {
    return C != '\0' && std::strchr(Chars, C) != nullptr;
}

// Drops the last character when it is C.
void DropLast(std::string& Text, char C) {
    if (!Text.empty() && Text.back() == C) Text.pop_back();
}

// Drops a trailing promotion piece ("q", "=Q") that follows a rank digit.
void DropPromotion(std::string& Text) {
    const std::size_t size = Text.size();
    if (size < 2 || !IsOneOf(Text.back(), "QRBNqrbn")) return;
    const char before = Text[size - 2];
    if (before == '=')
        Text.resize(size - 2);
    else if (before >= '1' && before <= '8')
        Text.resize(size - 1);
}

// Length of a prompt "White(<n>): " or "Black(<n>): " at Start of Line, or 0.
std::size_t PromptLength(std::string_view Line) {
    if (!Line.starts_with("White(") && !Line.starts_with("Black(")) return 0;
    const std::size_t open = 6;
    std::size_t i = open;
    while (i < Line.size() && Line[i] >= '0' && Line[i] <= '9') ++i;
    if (i == open || Line.substr(i, 3) != "): ") return 0;
    return i + 3;
}

// Line without its ECMA-48 control sequences (ESC "[", parameters, a final letter).
std::string WithoutCodes(std::string_view Line) {
    std::string text;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        if (Line[i] != '\x1b' || i + 1 == Line.size() || Line[i + 1] != '[') {
            text += Line[i];
            continue;
        }
        i += 2;
        while (i < Line.size() && !std::isalpha(static_cast<unsigned char>(Line[i]))) ++i;
    }
    return text;
}

// An answer line "Black(<n>): <move>" (trailing blanks allowed): its number and its move.
struct TAnswerLine {
    int Number = 0;
    std::string Move;
};

// The answer that Line (without control sequences) announces, if it is one.
std::optional<TAnswerLine> AnswerLine(std::string_view Line) {
    if (!Line.starts_with(AnswerStart)) return std::nullopt;
    const std::size_t prompt = PromptLength(Line);
    if (prompt == 0) return std::nullopt;
    std::string_view move = Line.substr(prompt);
    while (!move.empty() && move.back() == ' ') move.remove_suffix(1);
    if (move.empty() || move.find_first_of(" \t\x1b") != std::string_view::npos)
        return std::nullopt;
    TAnswerLine answer;
    const char* const digits = Line.data() + AnswerStart.size();
    std::from_chars(digits, Line.data() + prompt, answer.Number);
    answer.Move = std::string(move);
    return answer;
}

// The text of Line without its prompts when it refuses Sent, or "".
std::string Refusal(std::string_view Line, const std::string& Sent) {
    while (const std::size_t prompt = PromptLength(Line)) Line.remove_prefix(prompt);
    if (!Line.starts_with(RefusalStart)) return "";
    if (Line.substr(RefusalStart.size()).find(Sent) == std::string_view::npos) return "";
    return std::string(Line);
}

} // namespace

namespace {

// What one complete line, from Start to its end at End, says in return for Awaited.
TReplyScan ScanLine(const std::string& Output, std::size_t Start, std::size_t End,
                    const TAwaitedReply& Awaited) {
    const std::string_view line(Output.data() + Start, End - Start);
    if (const auto answer = AnswerLine(WithoutCodes(line))) {
        if (Awaited.Number != 0 && answer->Number != Awaited.Number) return {};
        return {TReplyKind::Answer, answer->Move};
    }
    if (Output[End] == '\n' && line.ends_with(ResetCode))
        return {TReplyKind::Answer, ReplyMoveText(ReplyWindow(Output, End - ResetCode.size()))};
    if (std::string text = Refusal(line, Awaited.Sent); !text.empty())
        return {TReplyKind::Refusal, std::move(text)};
    return {};
}

} // namespace

TReplyScan ScanReply(const std::string& Output, TScanPoint& At, const TAwaitedReply& Awaited) {
    std::size_t start = std::min(At.LineStart, Output.size());
    std::size_t search = std::clamp(At.Searched, start, Output.size());
    for (;;) {
        const std::size_t end = Output.find_first_of("\r\n", search);
        if (end == std::string::npos) {
            search = Output.size();
            break;
        }
        // A CR ends the line by itself; the LF of a CR LF then ends an empty one.
        if (TReplyScan found = ScanLine(Output, start, end, Awaited);
            found.Kind != TReplyKind::None)
            return found;
        start = search = end + 1;
    }
    At = {start, search};
    return {};
}

std::string ReplyWindow(const std::string& Output, std::size_t Esc) {
    if (Esc < 10) return Output.substr(0, 9);
    return Output.substr(Esc - 10, 9);
}

std::string ReplyMoveText(const std::string& Window) {
    const std::size_t colon = Window.find(':');
    if (colon == std::string::npos) return Window.size() > 1 ? Window.substr(1) : std::string();
    return colon + 2 < Window.size() ? Window.substr(colon + 2) : std::string();
}

TChessMove ParseReplyMove(const std::string& Text) {
    TChessMove move{0, 0, 1, 1, 0};
    if (Text.size() < 3) return move;
    std::string body = Text;
    if (IsOneOf(body.front(), "BKNQR")) body.erase(0, 1);
    DropLast(body, '+');
    DropLast(body, '#');
    if (body == "O-O-O" || body == "0-0-0") return TChessMove{4, 0, 2, 0, 0};
    if (body == "O-O" || body == "0-0") return TChessMove{4, 0, 6, 0, 0};
    DropPromotion(body);
    if (body.size() < 2) return move;
    const std::size_t n = body.size();
    move =
        TChessMove{body[0] - FileA, body[1] - Rank1, body[n - 2] - FileA, body[n - 1] - Rank1, 0};
    return TChessPosition::MirrorMove(move);
}

char ReplyPromotion(const std::string& Text) {
    std::string body = Text;
    DropLast(body, '+');
    DropLast(body, '#');
    const std::size_t size = body.size();
    if (size < 2 || !IsOneOf(body.back(), "QRBNqrbn")) return 0;
    const char before = body[size - 2];
    const bool afterRank = before >= '1' && before <= '8';
    const bool afterEquals =
        before == '=' && size >= 3 && body[size - 3] >= '1' && body[size - 3] <= '8';
    if (!afterRank && !afterEquals) return 0;
    return char(std::tolower(static_cast<unsigned char>(body.back())));
}

bool OnBoard(const TChessMove& Move) {
    for (const std::int32_t c : {Move.FromX, Move.FromY, Move.ToX, Move.ToY})
        if (c < 0 || c > 7) return false;
    return true;
}

std::optional<std::chrono::milliseconds> MoveTimeOf(const std::string& Line) {
    if (Line.rfind("st ", 0) != 0) return std::nullopt;
    const char* const end = Line.data() + Line.size();
    double seconds = 0;
    const auto [Stop, Failure] = std::from_chars(Line.data() + 3, end, seconds);
    if (Failure != std::errc() || Stop != end || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(std::min(seconds, 1e6) * 1000));
}
