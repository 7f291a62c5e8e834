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

// True when c is one of Chars.
bool IsOneOf(char c, const char* Chars) {
    return c != '\0' && std::strchr(Chars, c) != nullptr;
}

// Drops the last character when it is c.
void DropLast(std::string& Text, char c) {
    if (!Text.empty() && Text.back() == c) Text.pop_back();
}

// Drops a trailing promotion piece ("q", "=Q") that follows a rank digit.
void DropPromotion(std::string& Text) {
    const std::size_t Size = Text.size();
    if (Size < 2 || !IsOneOf(Text.back(), "QRBNqrbn")) return;
    const char Before = Text[Size - 2];
    if (Before == '=')
        Text.resize(Size - 2);
    else if (Before >= '1' && Before <= '8')
        Text.resize(Size - 1);
}

// Length of a prompt "White(<n>): " or "Black(<n>): " at Start of Line, or 0.
std::size_t PromptLength(std::string_view Line) {
    if (!Line.starts_with("White(") && !Line.starts_with("Black(")) return 0;
    const std::size_t Open = 6;
    std::size_t i = Open;
    while (i < Line.size() && Line[i] >= '0' && Line[i] <= '9') ++i;
    if (i == Open || Line.substr(i, 3) != "): ") return 0;
    return i + 3;
}

// Line without its ECMA-48 control sequences (ESC "[", parameters, a final letter).
std::string WithoutCodes(std::string_view Line) {
    std::string Text;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        if (Line[i] != '\x1b' || i + 1 == Line.size() || Line[i + 1] != '[') {
            Text += Line[i];
            continue;
        }
        i += 2;
        while (i < Line.size() && !std::isalpha(static_cast<unsigned char>(Line[i]))) ++i;
    }
    return Text;
}

// An answer line "Black(<n>): <move>" (trailing blanks allowed): its number and its move.
struct TAnswerLine {
    int Number = 0;
    std::string Move;
};

// The answer that Line (without control sequences) announces, if it is one.
std::optional<TAnswerLine> AnswerLine(std::string_view Line) {
    if (!Line.starts_with(AnswerStart)) return std::nullopt;
    const std::size_t Prompt = PromptLength(Line);
    if (Prompt == 0) return std::nullopt;
    std::string_view Move = Line.substr(Prompt);
    while (!Move.empty() && Move.back() == ' ') Move.remove_suffix(1);
    if (Move.empty() || Move.find_first_of(" \t\x1b") != std::string_view::npos)
        return std::nullopt;
    TAnswerLine Answer;
    const char* const Digits = Line.data() + AnswerStart.size();
    std::from_chars(Digits, Line.data() + Prompt, Answer.Number);
    Answer.Move = std::string(Move);
    return Answer;
}

// The text of Line without its prompts when it refuses Sent, or "".
std::string Refusal(std::string_view Line, const std::string& Sent) {
    while (const std::size_t Prompt = PromptLength(Line)) Line.remove_prefix(Prompt);
    if (!Line.starts_with(RefusalStart)) return "";
    if (Line.substr(RefusalStart.size()).find(Sent) == std::string_view::npos) return "";
    return std::string(Line);
}

} // namespace

namespace {

// What one complete line, from Start to its end at End, says in return for Awaited.
TReplyScan ScanLine(const std::string& Output, std::size_t Start, std::size_t End,
                    const TAwaitedReply& Awaited) {
    const std::string_view Line(Output.data() + Start, End - Start);
    if (const auto Answer = AnswerLine(WithoutCodes(Line))) {
        if (Awaited.Number != 0 && Answer->Number != Awaited.Number) return {};
        return {TReplyKind::Answer, Answer->Move};
    }
    if (Output[End] == '\n' && Line.ends_with(ResetCode))
        return {TReplyKind::Answer, ReplyMoveText(ReplyWindow(Output, End - ResetCode.size()))};
    if (std::string Text = Refusal(Line, Awaited.Sent); !Text.empty())
        return {TReplyKind::Refusal, std::move(Text)};
    return {};
}

} // namespace

TReplyScan ScanReply(const std::string& Output, TScanPoint& At, const TAwaitedReply& Awaited) {
    std::size_t Start = std::min(At.LineStart, Output.size());
    std::size_t Search = std::clamp(At.Searched, Start, Output.size());
    for (;;) {
        const std::size_t End = Output.find_first_of("\r\n", Search);
        if (End == std::string::npos) {
            Search = Output.size();
            break;
        }
        // A CR ends the line by itself; the LF of a CR LF then ends an empty one.
        if (TReplyScan Found = ScanLine(Output, Start, End, Awaited);
            Found.Kind != TReplyKind::None)
            return Found;
        Start = Search = End + 1;
    }
    At = {Start, Search};
    return {};
}

std::string ReplyWindow(const std::string& Output, std::size_t Esc) {
    if (Esc < 10) return Output.substr(0, 9);
    return Output.substr(Esc - 10, 9);
}

std::string ReplyMoveText(const std::string& Window) {
    const std::size_t Colon = Window.find(':');
    if (Colon == std::string::npos) return Window.size() > 1 ? Window.substr(1) : std::string();
    return Colon + 2 < Window.size() ? Window.substr(Colon + 2) : std::string();
}

TChessMove ParseReplyMove(const std::string& Text) {
    TChessMove Move{0, 0, 1, 1, 0};
    if (Text.size() < 3) return Move;
    std::string Body = Text;
    if (IsOneOf(Body.front(), "BKNQR")) Body.erase(0, 1);
    DropLast(Body, '+');
    DropLast(Body, '#');
    if (Body == "O-O-O" || Body == "0-0-0") return TChessMove{4, 0, 2, 0, 0};
    if (Body == "O-O" || Body == "0-0") return TChessMove{4, 0, 6, 0, 0};
    DropPromotion(Body);
    if (Body.size() < 2) return Move;
    const std::size_t n = Body.size();
    Move =
        TChessMove{Body[0] - FileA, Body[1] - Rank1, Body[n - 2] - FileA, Body[n - 1] - Rank1, 0};
    return TChessPosition::MirrorMove(Move);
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
    const char* const End = Line.data() + Line.size();
    double Seconds = 0;
    const auto [Stop, Failure] = std::from_chars(Line.data() + 3, End, Seconds);
    if (Failure != std::errc() || Stop != End || !std::isfinite(Seconds) || Seconds <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(std::llround(std::min(Seconds, 1e6) * 1000));
}
