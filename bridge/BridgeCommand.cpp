// SPDX-License-Identifier: GPL-3.0-or-later
#include "BridgeCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "PrintableText.h"
#include "TextLine.h"

namespace {

// Turns one line of text into a TCommand without touching the game or the engine. ParseCommand
// splits off the first word, hands the arguments of "hash" and "st" to the two number parsers, and
// wraps their refusals in an Invalid command whose text is ready to be shown. Whatever matches no
// command word is passed on as a move, to be judged later.
constexpr std::string_view Blanks = " \t\r";
constexpr std::uint64_t MaxHashMegabytes = 1u << 25;

// The set-up commands accepted without any effect here.
bool IsQuietWord(std::string_view Word) {
    return Word == "log" || Word == "egtb" || Word == "ponder" || Word == "alarm" ||
           Word == "draw" || Word == "output";
}

// A refused command with its message.
TCommand Invalid(std::string Message) {
    return {TCommandKind::Invalid, 0, std::move(Message)};
}

} // namespace

std::optional<int> ParseHashMegabytes(std::string_view Text) {
    std::uint64_t unit = 1;
    if (!Text.empty()) {
        switch (Text.back()) {
        case 'k':
        case 'K':
            unit = 1u << 10;
            break;
        case 'm':
        case 'M':
            unit = 1u << 20;
            break;
        case 'g':
        case 'G':
            unit = 1u << 30;
            break;
        default:
            break;
        }
        // A unit other than 1 means that a suffix letter was found; a bare number counts bytes.
        if (unit != 1) Text.remove_suffix(1);
    }
    // Twelve digits at most keep the kilobyte product below within 64 bits.
    if (Text.empty() || Text.size() > 12) return std::nullopt;
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), count);
    // The whole text must be digits, so "64mb" is refused: its last letter is no unit and parsing
    // stops at the 'm'.
    if (error != std::errc() || end != Text.data() + Text.size() || count == 0) return std::nullopt;
    // Sizes of a megabyte unit or more are counted in megabytes, so nothing overflows.
    const std::uint64_t megabytes =
        unit >= (1u << 20)
            ? (count > MaxHashMegabytes ? MaxHashMegabytes + 1 : count * (unit >> 20))
            : count * unit >> 20;
    // "2g" gives 2 * 1024 = 2048 and "65536k" gives 64. A count above the limit was replaced by
    // the limit plus one, so it is refused here.
    if (megabytes > MaxHashMegabytes) return std::nullopt;
    // Less than a megabyte is rounded up to 1, so a valid size never becomes 0.
    return megabytes == 0 ? 1 : int(megabytes);
}

std::optional<int> ParseMoveTimeMs(std::string_view Text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), seconds);
    if (Text.empty() || error != std::errc() || end != Text.data() + Text.size())
        return std::nullopt;
    // from_chars also reads "inf" and "nan", hence the test for a finite number.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 3600) return std::nullopt;
    const long long ms = std::llround(seconds * 1000);
    // 0.05 gives 50 ms, while 0.0001 rounds to 0 and is raised to 1.
    return ms < 1 ? 1 : int(ms);
}

TCommand ParseCommand(std::string_view Line) {
    const std::string_view text = TrimText(Line);
    if (text.empty()) return {};
    const std::size_t blank = text.find_first_of(Blanks);
    const std::string_view word = text.substr(0, blank);
    // Without a blank there is no argument, and substr would throw at npos.
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view() : TrimText(text.substr(blank));
    if (IsQuietWord(word)) return {TCommandKind::Quiet, 0, {}};
    if (word == "hash") {
        if (const auto megabytes = ParseHashMegabytes(argument))
            return {TCommandKind::Hash, *megabytes, {}};
        return Invalid("Invalid hash size: " + PrintableText(argument, 40) + " (for example 64m)");
    }
    if (word == "st") {
        if (const auto ms = ParseMoveTimeMs(argument)) return {TCommandKind::MoveTime, *ms, {}};
        return Invalid("Invalid time: " + PrintableText(argument, 40) +
                       " (seconds a move above 0 and up to 3600, for example 3 or 0.05)");
    }
    // "new" and "quit" must be the whole line; with anything after them the line falls through to
    // a move.
    if (text == "new") return {TCommandKind::New, 0, {}};
    if (word == "setboard") return {TCommandKind::SetBoard, 0, std::string(argument)};
    if (text == "quit") return {TCommandKind::Quit, 0, {}};
    return {TCommandKind::Move, 0, std::string(text)};
}
