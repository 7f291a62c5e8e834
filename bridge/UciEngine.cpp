// SPDX-License-Identifier: GPL-3.0-or-later
#include "UciEngine.h"

#include <algorithm>
#include <cctype>

#include "BridgeGame.h"

namespace {

// The options remembered of an engine that announces more.
constexpr std::size_t MaxOptions = 4096;

// A line is the answer Word when it is Word alone or Word followed by a blank.
bool StartsWithToken(std::string_view Line, std::string_view Word) {
    if (Line.substr(0, Word.size()) != Word) return false;
    return Line.size() == Word.size() || Line[Word.size()] == ' ' || Line[Word.size()] == '\t';
}

// A waiting condition: the line is the answer Word.
auto Token(std::string_view Word) {
    return [Word](const std::string& Line) { return StartsWithToken(Line, Word); };
}

// True when A and B name the same UCI option: the protocol's names ignore case.
bool SameOptionName(std::string_view A, std::string_view B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char Left, char Right) {
        return std::tolower(static_cast<unsigned char>(Left)) ==
               std::tolower(static_cast<unsigned char>(Right));
    });
}

} // namespace

std::string PositionCommand(std::string_view Fen, const std::vector<std::string>& Moves) {
    std::string text = Fen.empty() ? "position startpos" : "position fen " + std::string(Fen);
    if (!Moves.empty()) text += " moves";
    for (const std::string& move : Moves) text += ' ' + move;
    return text;
}

std::string GoCommand(int MoveTimeMs, const std::vector<std::string>& SearchMoves) {
    std::string text = "go movetime " + std::to_string(MoveTimeMs);
    if (!SearchMoves.empty()) text += " searchmoves";
    for (const std::string& move : SearchMoves) text += ' ' + move;
    return text;
}

std::optional<std::string> ParseBestMove(std::string_view Line) {
    if (!StartsWithToken(Line, "bestmove")) return std::nullopt;
    std::string_view rest = Line.substr(8);
    const std::size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return std::string();
    rest = rest.substr(begin);
    std::string move(rest.substr(0, rest.find_first_of(" \t")));
    if (move == "(none)" || move == "0000") move.clear();
    return move;
}

bool TUciEngine::Start(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Error) {
    FOffered.clear();
    if (!FProcess.Start(Argv, Error)) return false;
    // A program that has already ended refuses the write; its end is read below.
    std::string ignored, line;
    FProcess.Send("uci", ignored);
    const auto handshake = [this](const std::string& Line) {
        const auto option = ParseUciOptionLine(Line);
        if (option && FOffered.size() < MaxOptions) FOffered.push_back(*option);
        return StartsWithToken(Line, "uciok");
    };
    if (FProcess.WaitFor(handshake, "uciok", TimeoutMs, line, Error) == TReadResult::Line)
        return true;
    Error = "it does not speak UCI (" + Error + ")";
    Quit();
    return false;
}

const TEngineOption* TUciEngine::Offered(std::string_view Name) const {
    const auto offered =
        std::find_if(FOffered.begin(), FOffered.end(),
                     [Name](const TEngineOption& O) { return SameOptionName(O.Name, Name); });
    return offered == FOffered.end() ? nullptr : &*offered;
}

bool TUciEngine::SetOptions(const TEngineOptions& Options, std::vector<std::string>& Skipped,
                            std::string& Error) {
    bool sent = false;
    for (const auto& [name, value] : Options) {
        // Option names are not case-sensitive; the engine is told its own spelling.
        const TEngineOption* offered = Offered(name);
        const auto text = OfferedValue(offered, name, value, Skipped);
        if (!text) continue;
        std::string line = "setoption name " + offered->Name;
        if (offered->Type != TOptionType::Button) line += " value " + *text;
        if (!FProcess.Send(line, Error)) return false;
        sent = true;
    }
    return !sent || Ready(Error);
}

bool TUciEngine::SetHash(int Megabytes, std::string& Error) {
    long long size = Megabytes;
    if (const TEngineOption* hash = Offered("Hash"); hash && hash->Type == TOptionType::Spin)
        size = std::clamp(size, hash->Min, hash->Max);
    return FProcess.Send("setoption name Hash value " + std::to_string(size), Error) &&
           Ready(Error);
}

bool TUciEngine::NewGame(const TBridgeGame&, std::string& Error) {
    return FProcess.Send("ucinewgame", Error) && Ready(Error);
}

bool TUciEngine::Reply(const TBridgeGame& Game, int MoveTimeMs, std::string& Move,
                       std::string& Error) {
    std::string line;
    // The engine answers "isready" in turn, so whatever it wrote before its "readyok"
    // answers an earlier request.
    if (!FProcess.Send("isready", Error) ||
        !FProcess.Send(PositionCommand(Game.StartFen(), Game.History()), Error) ||
        !FProcess.Send(GoCommand(MoveTimeMs, Game.BlackChoices()), Error) ||
        FProcess.WaitFor(Token("readyok"), "readyok", FTimes.ReadyMs, line, Error) !=
            TReadResult::Line)
        return false;
    const int searchMs = MoveTimeMs + FTimes.SearchMarginMs;
    TReadResult got = FProcess.WaitFor(Token("bestmove"), "bestmove", searchMs, line, Error);
    // An engine that overruns its time gets one "stop" before it is given up.
    if (got == TReadResult::TimedOut && FProcess.Send("stop", Error)) {
        got = FProcess.WaitFor(Token("bestmove"), "bestmove", FTimes.LastCallMs, line, Error);
        if (got == TReadResult::TimedOut && Error.rfind("no answer", 0) == 0)
            Error = "no answer \"bestmove\" within " +
                    std::to_string(searchMs + FTimes.LastCallMs) + " ms";
    }
    if (got != TReadResult::Line) return false;
    Move = *ParseBestMove(line);
    if (Move.empty()) {
        Error = "the engine found no move";
        return false;
    }
    return true;
}

bool TUciEngine::Ready(std::string& Error) {
    std::string line;
    return FProcess.Send("isready", Error) &&
           FProcess.WaitFor(Token("readyok"), "readyok", FTimes.ReadyMs, line, Error) ==
               TReadResult::Line;
}
