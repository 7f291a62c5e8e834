// SPDX-License-Identifier: GPL-3.0-or-later
#include "CraftyReply.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const std::string ReplyEnd = "\x1b[0m\n";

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

} // namespace

std::size_t FindReplyEnd(const std::string& Output) {
    return Output.find(ReplyEnd);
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
    if (Body == "O-O-O") return TChessMove{4, 0, 2, 0, 0};
    if (Body == "O-O") return TChessMove{4, 0, 6, 0, 0};
    DropPromotion(Body);
    if (Body.size() < 2) return Move;
    const std::size_t n = Body.size();
    Move = TChessMove{Body[0] - 97, Body[1] - 49, Body[n - 2] - 97, Body[n - 1] - 49, 0};
    return TChessPosition::MirrorMove(Move);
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

std::string EngineMoveText(const TChessMove& Move, bool Promotes) {
    std::string Text{char(97 + Move.FromX), char(49 + Move.FromY), char(97 + Move.ToX),
                     char(49 + Move.ToY)};
    if (Promotes) Text += 'q';
    return Text;
}
