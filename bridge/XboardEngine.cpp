// SPDX-License-Identifier: GPL-3.0-or-later
#include "XboardEngine.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "BridgeGame.h"
#include "FenReader.h"
#include "MoveText.h"
#include "PrintableText.h"

namespace {

using TClock = std::chrono::steady_clock;

// The options remembered of an engine that announces more.
constexpr std::size_t MaxOptions = 4096;

// Text starts with Word, followed by a blank or nothing.
bool StartsWithWord(std::string_view Text, std::string_view Word) {
    // The comparison comes first: a Text shorter than Word fails it, so the index after it stays
    // in range. "moves" does not start with the word "move".
    return Text.substr(0, Word.size()) == Word &&
           (Text.size() == Word.size() || Text[Word.size()] == ' ' || Text[Word.size()] == '\t');
}

// The lower-case form of an ASCII letter.
char Lower(char C) {
    return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

} // namespace

// Walks the line from left to right, with at marking where the next pair may begin. The line:
// feature ping=1 myname="A B" done=0 gives (ping, 1), (myname, A B) and (done, 0). A bare
// "feature" gives an empty list, another line nothing.
std::optional<std::vector<std::pair<std::string, std::string>>>
ParseFeatures(std::string_view Line) {
    if (!StartsWithWord(Line, "feature")) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> features;
    std::size_t at = 7;
    for (;;) {
        at = Line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) return features;
        const std::size_t equals = Line.find_first_of(" \t=", at);
        if (equals == std::string_view::npos) return features;
        if (Line[equals] != '=') {
            at = equals; // a word without a value is passed over
            continue;
        }
        std::string name(Line.substr(at, equals - at));
        std::size_t end;
        std::string value;
        if (equals + 1 < Line.size() && Line[equals + 1] == '"') {
            end = Line.find('"', equals + 2);
            // When the closing quote is absent, end is npos and the length stays huge, so substr
            // takes the rest of the line.
            value = Line.substr(equals + 2, end - (equals + 2));
            end = end == std::string_view::npos ? end : end + 1;
        } else {
            end = Line.find_first_of(" \t", equals + 1);
            value = Line.substr(equals + 1, end - (equals + 1));
        }
        features.emplace_back(std::move(name), std::move(value));
        if (end == std::string_view::npos) return features;
        at = end;
    }
}

std::string FeatureOptionName(std::string_view Value) {
    const auto option = ParseXboardOption(Value);
    return option ? option->Name : std::string(Value);
}

// Sorts a line by its first words. For a move or a pong, Text becomes the argument alone ("pong 7"
// gives "7"); for other kinds it is the line without its leading blanks.
TXboardAnswer ParseXboardLine(std::string_view Line, std::string& Text) {
    const std::size_t begin = Line.find_first_not_of(" \t");
    Line = begin == std::string_view::npos ? std::string_view() : Line.substr(begin);
    Text = std::string(Line);
    if (StartsWithWord(Line, "move") || StartsWithWord(Line, "pong")) {
        // Both words have four letters, so one offset serves them, and the first letter tells them
        // apart below.
        std::string_view rest = Line.substr(4);
        const std::size_t word = rest.find_first_not_of(" \t");
        rest = word == std::string_view::npos ? std::string_view() : rest.substr(word);
        Text = std::string(rest.substr(0, rest.find_first_of(" \t")));
        return Line[0] == 'm' ? TXboardAnswer::Move : TXboardAnswer::Pong;
    }
    // The older form of an engine's move, "My move is : e7e5" or "My move is: e7e5".
    if (Line.substr(0, 10) == "My move is") {
        std::string_view rest = Line.substr(10);
        // The colon is skipped along with the blanks, which lets one search serve both spellings.
        const std::size_t word = rest.find_first_not_of(" \t:");
        rest = word == std::string_view::npos ? std::string_view() : rest.substr(word);
        Text = std::string(rest.substr(0, rest.find_first_of(" \t")));
        return TXboardAnswer::Move;
    }
    // Compared as a prefix, not as a word, since a colon may follow directly, as in "Illegal move:
    // e7e4".
    if (Line.substr(0, 12) == "Illegal move") return TXboardAnswer::Illegal;
    if (StartsWithWord(Line, "resign") || StartsWithWord(Line, "tellics resign"))
        return TXboardAnswer::Resign;
    for (const std::string_view result : {"1-0", "0-1", "1/2-1/2"})
        if (StartsWithWord(Line, result)) return TXboardAnswer::Result;
    return TXboardAnswer::Other;
}

// Castling becomes the king's move on rank 8, because the engine plays Black. "e2e1=Q" loses its
// "=" and becomes "e2e1q". Text that still is no coordinate move comes back as the engine wrote
// it.
std::string XboardMoveToCoordinates(std::string_view Move) {
    if (Move == "O-O" || Move == "0-0") return "e8g8";
    if (Move == "O-O-O" || Move == "0-0-0") return "e8c8";
    std::string text(Move);
    if (text.size() == 6 && text[4] == '=') text.erase(4, 1);
    if (text.size() == 5) text[4] = Lower(text[4]);
    return ParseMoveText(text) ? text : std::string(Move);
}

// Sends the greeting, then takes feature lines until done=1, a failure or the deadline, and last
// puts the engine into a new game with Begin. What an earlier start learned is cleared first, so
// that no feature of the previous engine is relied on.
bool TXboardEngine::Start(const std::vector<std::string>& Argv, int TimeoutMs, std::string& Error) {
    FOffered.clear();
    FSetBoard = FPing = FUserMove = FMemory = FForced = false;
    FSeconds = 0;
    if (!FProcess.Start(Argv, Error)) return false;
    const auto begin = TClock::now();
    std::string line, ignored;
    // A refused write is not reported here; the wait below meets the engine's end.
    FProcess.Send("xboard", ignored);
    FProcess.Send("protover 2", ignored);
    // The engine has until the start's end to announce features; once some have come, and
    // it did not ask for more time with done=0, they are complete at done=1, or two
    // seconds after "protover 2", as the protocol has it, unless more keep coming.
    bool any = false, slow = false, done = false, failed = false;
    auto last = begin;
    // Accepting each feature line ends WaitFor after it, so the loop works out the deadline afresh
    // every time.
    const auto features = [&](const std::string& Line) {
        const auto parsed = ParseFeatures(Line);
        if (!parsed) return false;
        any = true;
        last = TClock::now();
        for (const auto& [name, value] : *parsed)
            if (name == "done" && value == "0") slow = true;
        const TAccepted accepted = Accept(*parsed, Error);
        done = accepted == TAccepted::Done;
        failed = accepted == TAccepted::Failed;
        return true;
    };
    const auto end = begin + std::chrono::milliseconds(TimeoutMs);
    TReadResult got = TReadResult::Line;
    while (got == TReadResult::Line && !done && !failed) {
        auto deadline = end;
        // If FeatureMs is 2000 and FeatureGapMs 500, a last feature at 1800 ms moves the deadline
        // to 2300, but never beyond end. After done=0 only end counts.
        if (any && !slow)
            deadline =
                std::min(end, std::max(begin + std::chrono::milliseconds(FTimes.FeatureMs),
                                       last + std::chrono::milliseconds(FTimes.FeatureGapMs)));
        // Rounded up, so that the wait does not run out a fraction of a millisecond before the
        // deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
        const int wait = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        got = FProcess.WaitFor(features, "feature done=1", wait, line, Error);
    }
    // Running out of time is a success once any feature has come, since an engine may never send
    // done=1. Any other end of the wait is a failure.
    if (!failed && (done || (got == TReadResult::TimedOut && any))) return Begin(Error);
    if (got == TReadResult::TimedOut)
        Error = "no features within " + std::to_string(TimeoutMs) + " ms";
    if (!failed) Error = "it does not speak xboard protocol 2 (" + Error + ")";
    Quit();
    return false;
}

// Notes the features the bridge uses and answers every pair in the order it came. A done=1 is only
// remembered, so pairs after it on the same line are still handled and answered.
TXboardEngine::TAccepted
TXboardEngine::Accept(const std::vector<std::pair<std::string, std::string>>& Features,
                      std::string& Error) {
    bool done = false;
    for (const auto& [name, value] : Features) {
        const bool on = value == "1";
        if (name == "setboard") FSetBoard = on;
        if (name == "ping") FPing = on;
        if (name == "usermove") FUserMove = on;
        if (name == "memory") FMemory = on;
        if (name == "option" && FOffered.size() < MaxOptions) {
            TEngineOption option;
            // An option whose text cannot be parsed is still kept, under that whole text as its
            // name.
            option.Name = FeatureOptionName(value);
            FOffered.push_back(ParseXboardOption(value).value_or(option));
        }
        if (name == "done" && on) done = true;
        // Moves go both ways in coordinate text, so algebraic notation is declined.
        if (!FProcess.Send((name == "san" && on ? "rejected " : "accepted ") + name, Error))
            return TAccepted::Failed;
    }
    return done ? TAccepted::Done : TAccepted::More;
}

// Sends each option that OfferedValue finds a text for. Names must match exactly here, case
// included, unlike those of a UCI engine, and no answer is awaited.
bool TXboardEngine::SetOptions(const TEngineOptions& Options, std::vector<std::string>& Skipped,
                               std::string& Error) {
    for (const auto& [name, value] : Options) {
        // name is a structured binding, which a C++17 lambda cannot capture directly, hence the
        // reference wanted.
        const auto offered =
            std::find_if(FOffered.begin(), FOffered.end(),
                         [&wanted = name](const TEngineOption& O) { return O.Name == wanted; });
        const auto text =
            OfferedValue(offered == FOffered.end() ? nullptr : &*offered, name, value, Skipped);
        if (!text) continue;
        // This dereference relies on OfferedValue giving no text for an option that was not
        // offered.
        const bool button = offered->Type == TOptionType::Button;
        if (!FProcess.Send("option " + name + (button ? "" : "=" + *text), Error)) return false;
    }
    return true;
}

// An engine that did not announce memory=1 is sent nothing, and that counts as success.
bool TXboardEngine::SetHash(int Megabytes, std::string& Error) {
    return !FMemory || FProcess.Send("memory " + std::to_string(Megabytes), Error);
}

// "new" resets the engine, so the bridge's record of it is reset too: with FSeconds 0 the next
// SetMoveTime sends "st" again, and FForced is false because "new" leaves force mode.
bool TXboardEngine::Begin(std::string& Error) {
    FSeconds = 0;
    FForced = false;
    return FProcess.Send("new", Error) && FProcess.Send("easy", Error) &&
           FProcess.Send("nopost", Error);
}

bool TXboardEngine::NewGame(const TBridgeGame& Game, std::string& Error) {
    if (!Begin(Error)) return false;
    if (!Game.StartFen().empty()) {
        if (!FSetBoard) {
            Error = "it cannot be given a position";
            return false;
        }
        if (!FProcess.Send("force", Error) || !FProcess.Send("setboard " + Game.StartFen(), Error))
            return false;
        // In force mode the engine does not start to think by itself; Reply sees this flag and
        // sends "go" after White's move.
        FForced = true;
    }
    // What the engine said after the last game's end belongs to that game.
    return Sync(false, Error);
}

// Replaces the engine's board with the game's current one. "force" goes first, so that the engine
// does not begin to play from the new position before Reply sends it a move.
bool TXboardEngine::Correct(const TBridgeGame& Game, std::string& Error) {
    if (!FSetBoard) {
        Error = "it cannot be given the position";
        return false;
    }
    TFenPosition position;
    position.Board = Game.Position();
    position.MoveNumber = Game.MoveNumber();
    if (!FProcess.Send("force", Error) || !FProcess.Send("setboard " + WriteFen(position), Error))
        return false;
    FForced = true;
    // A result the engine claimed after its own move is undone by the new position.
    return Sync(false, Error);
}

// Clears away old output, sets the time, sends White's last move and waits for the answer. Sync
// must come before the move: otherwise a late move from an earlier search could be taken for the
// reply to this one.
bool TXboardEngine::Reply(const TBridgeGame& Game, int MoveTimeMs, std::string& Move,
                          std::string& Error) {
    if (Game.History().empty()) {
        Error = "no move of White to answer";
        return false;
    }
    if (!Sync(true, Error)) return false;
    // Set only after Sync, because an "Illegal move" found there is about the move sent before,
    // and Unwelcome names FLastSent in its message.
    FLastSent = Game.History().back();
    if (!SetMoveTime(MoveTimeMs, Error) ||
        !FProcess.Send((FUserMove ? "usermove " : "") + FLastSent, Error))
        return false;
    // A forced engine only records the move it is given; "go" makes it play the side to move and
    // ends force mode.
    if (FForced && !FProcess.Send("go", Error)) return false;
    FForced = false;
    return AwaitMove(MoveTimeMs, Move, Error);
}

bool TXboardEngine::SetMoveTime(int MoveTimeMs, std::string& Error) {
    // Rounded up to whole seconds and at least 1: 1500 ms gives 2, and 0 gives 1.
    const int seconds = std::max(1, (MoveTimeMs + 999) / 1000);
    // "st" stays in force from move to move, so it is sent again only when the value changes.
    if (seconds == FSeconds) return true;
    FSeconds = seconds;
    return FProcess.Send("st " + std::to_string(seconds), Error);
}

bool TXboardEngine::AwaitMove(int MoveTimeMs, std::string& Move, std::string& Error) {
    const auto start = TClock::now();
    // The engine's clock says whole seconds, and some engines keep their own time rather
    // than st: once the move time is up, the engine is urged with "?", and once more
    // after a margin, before it is given up.
    const int limit = FSeconds * 1000 + FTimes.SearchMarginMs;
    // These are times since start, not lengths. For 1500 ms, with a margin of 1000 and a last call
    // of 500, they are 1500, 3000 and 3500, and "?" is sent at the first two.
    const int phases[] = {MoveTimeMs, limit, limit + FTimes.LastCallMs};
    bool unwelcome = false;
    const auto answer = [&](const std::string& Line) {
        std::string text;
        const TXboardAnswer kind = ParseXboardLine(Line, text);
        if (kind == TXboardAnswer::Move) Move = XboardMoveToCoordinates(text);
        // A refusal, resignation or result ends the wait as well, as no move is to be expected
        // after it; Error is then already set.
        unwelcome = Unwelcome(kind, Line, Error);
        return kind == TXboardAnswer::Move || unwelcome;
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(phases); ++i) {
        if (i > 0 && !FProcess.Send("?", Error)) return false;
        const int elapsed = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count());
        // Time lost in one phase is taken from the next, so the total does not grow.
        const int wait = std::max(0, phases[i] - elapsed);
        const TReadResult got = FProcess.WaitFor(answer, "move", wait, line, Error);
        if (got == TReadResult::Line) return !unwelcome;
        if (got != TReadResult::TimedOut) return false;
    }
    Error = "no answer \"move\" within " + std::to_string(limit + FTimes.LastCallMs) + " ms";
    return false;
}

// Passes over what the engine has said so far, so that later waits see only newer lines. Strict
// makes a refusal, resignation or result among them a failure; NewGame and Correct pass false,
// since there such lines concern a position that is gone.
bool TXboardEngine::Sync(bool Strict, std::string& Error) {
    std::string line;
    bool unwelcome = false;
    const auto unwelcomeLine = [&](const std::string& Line, TXboardAnswer Kind) {
        unwelcome = Strict && Unwelcome(Kind, Line, Error);
        return unwelcome;
    };
    if (!FPing) {
        // Without ping, look at what has come so far.
        const auto seen = [&](const std::string& Line) {
            std::string text;
            return unwelcomeLine(Line, ParseXboardLine(Line, text));
        };
        // With a wait of 0, finding nothing is the usual case and no error, so only an unwelcome
        // line can fail here.
        std::string ignored;
        FProcess.WaitFor(seen, "", 0, line, ignored);
        return !unwelcome;
    }
    // Each ping has a new number, so a late pong to an earlier ping does not end this wait.
    const std::string number = std::to_string(++FPings);
    const auto pong = [&](const std::string& Line) {
        std::string text;
        const TXboardAnswer kind = ParseXboardLine(Line, text);
        return unwelcomeLine(Line, kind) || (kind == TXboardAnswer::Pong && text == number);
    };
    if (!FProcess.Send("ping " + number, Error)) return false;
    // The wait also ends with Line on an unwelcome line, so the flag has to be checked too.
    return FProcess.WaitFor(pong, "pong " + number, FTimes.ReadyMs, line, Error) ==
               TReadResult::Line &&
           !unwelcome;
}

// Gives the reason for an answer that stops the game; for a move, a pong or other text it returns
// false and leaves Error alone.
bool TXboardEngine::Unwelcome(TXboardAnswer Kind, const std::string& Line,
                              std::string& Error) const {
    switch (Kind) {
    case TXboardAnswer::Illegal:
        Error = "it refused the move " + PrintableText(FLastSent, 40) + " (" +
                PrintableText(Line, 40) + ")";
        return true;
    case TXboardAnswer::Resign:
        Error = "it resigned, and the game has no resignation (\"new\" starts another)";
        return true;
    case TXboardAnswer::Result:
        Error = "it ended the game (" + PrintableText(Line, 40) + "), which goes on here";
        return true;
    default:
        return false;
    }
}
