// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineOption.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "PrintableText.h"
#include "TextLine.h"

namespace {

// Turns the option descriptions a chess engine announces, UCI "option name" lines and xboard
// option features, into one TEngineOption form, and checks the user's values against it. The two
// parsers fill in the name, type, bounds, choices and on/off words. OfferedValue then passes a
// value through OptionValue to Accepted, which gives back the text in the form the engine expects,
// or nothing. A refusal becomes a note for the user rather than a failure. The functions share no
// state, so an option must be parsed before its values can be checked, but no other order matters.
constexpr std::string_view Blanks = " \t";
constexpr std::size_t QuotedLimit = 40;

// The blank-separated words of Text.
std::vector<std::string_view> Words(std::string_view Text) {
    std::vector<std::string_view> words;
    for (std::size_t at = Text.find_first_not_of(Blanks); at != std::string_view::npos;) {
        // The last word has no blank after it, so npos is cut to the text's size; the next search
        // then starts at the end, finds nothing and ends the loop.
        const std::size_t end = std::min(Text.find_first_of(Blanks, at), Text.size());
        words.push_back(Text.substr(at, end - at));
        at = Text.find_first_not_of(Blanks, end);
    }
    return words;
}

// True when A and B are the same text without regard to the case of ASCII letters.
bool SameText(std::string_view A, std::string_view B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char Left, char Right) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // above 127 can have.
        return std::tolower(static_cast<unsigned char>(Left)) ==
               std::tolower(static_cast<unsigned char>(Right));
    });
}

// The whole number Text, sign allowed; nothing for anything else.
std::optional<long long> WholeNumber(std::string_view Text) {
    // std::from_chars accepts a leading '-' but not a '+', so the plus is taken off first.
    if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    // The end check refuses trailing text such as "12x", and a number too large for long long
    // comes back as an error, so neither is cut to a nearby value.
    if (Text.empty() || error != std::errc() || end != Text.data() + Text.size())
        return std::nullopt;
    return value;
}

// Text quoted for a message.
std::string Quoted(std::string_view Text) {
    return "\"" + PrintableText(Text, QuotedLimit) + "\"";
}

// The values a spin takes, for a message.
std::string RangeText(const TEngineOption& Option) {
    // The extreme values of long long stand for a bound the engine did not give, so they are left
    // out of the message.
    const bool low = Option.Min != LLONG_MIN, high = Option.Max != LLONG_MAX;
    if (low && high)
        return "from " + std::to_string(Option.Min) + " to " + std::to_string(Option.Max);
    if (low) return "from " + std::to_string(Option.Min);
    if (high) return "up to " + std::to_string(Option.Max);
    return "";
}

// The choices of a combo, for a message.
std::string ChoicesText(const TEngineOption& Option) {
    std::string text;
    for (const std::string& choice : Option.Choices) text += (text.empty() ? "" : ", ") + choice;
    return PrintableText(text, 3 * QuotedLimit);
}

// What Option takes, for a message.
std::string Takes(const TEngineOption& Option) {
    switch (Option.Type) {
    case TOptionType::Check:
        return "takes true or false";
    case TOptionType::Spin: {
        const std::string range = RangeText(Option);
        return "takes a whole number" + (range.empty() ? "" : " " + range);
    }
    case TOptionType::Combo:
        return "takes one of " + ChoicesText(Option);
    case TOptionType::Button:
        return "is a button and takes no value";
    default:
        return "takes any text";
    }
}

// The value of Option's Value, or nothing.
std::optional<std::string> Accepted(const TEngineOption& Option, std::string_view Value) {
    switch (Option.Type) {
    case TOptionType::Check:
        // The answer is the option's own on or off word, not the user's: "TRUE" for an xboard
        // option becomes "1".
        if (SameText(Value, "true") || Value == "1") return Option.On;
        if (SameText(Value, "false") || Value == "0") return Option.Off;
        return std::nullopt;
    case TOptionType::Spin: {
        const auto number = WholeNumber(Value);
        // Both bounds are allowed values. The number is written out afresh, so "+08" is passed on
        // as "8".
        if (!number || *number < Option.Min || *number > Option.Max) return std::nullopt;
        return std::to_string(*number);
    }
    case TOptionType::Combo: {
        const auto choice =
            std::find_if(Option.Choices.begin(), Option.Choices.end(),
                         [Value](const std::string& Choice) { return SameText(Choice, Value); });
        if (choice == Option.Choices.end()) return std::nullopt;
        // Gives the engine's own spelling, since the match ignored case.
        return *choice;
    }
    case TOptionType::Button:
        // A button's success is an empty string, which callers must tell apart from the nothing of
        // a refusal.
        if (!Value.empty()) return std::nullopt;
        return std::string();
    default:
        return std::string(Value);
    }
}

// The UCI type word as an option type.
TOptionType UciType(std::string_view Word) {
    if (Word == "check") return TOptionType::Check;
    if (Word == "spin") return TOptionType::Spin;
    if (Word == "combo") return TOptionType::Combo;
    if (Word == "button") return TOptionType::Button;
    // An unknown type word still gives a usable option, one that takes any text.
    return TOptionType::String;
}

// The xboard type word (without its '-') as an option type; nothing for an unknown word.
std::optional<TOptionType> XboardType(std::string_view Word) {
    if (Word == "check") return TOptionType::Check;
    if (Word == "spin" || Word == "slider") return TOptionType::Spin;
    if (Word == "combo") return TOptionType::Combo;
    if (Word == "button" || Word == "save" || Word == "reset") return TOptionType::Button;
    if (Word == "string" || Word == "file" || Word == "path") return TOptionType::String;
    return std::nullopt;
}

} // namespace

std::optional<TEngineOption> ParseUciOptionLine(std::string_view Line) {
    constexpr std::string_view head = "option name ";
    if (Line.substr(0, head.size()) != head) return std::nullopt;
    Line.remove_prefix(head.size());
    // The name may hold blanks, so it runs up to the first " type ". In "option name Skill Level
    // type spin default 20 min 0 max 20" the name is "Skill Level" and the words start at "spin".
    const std::size_t type = Line.find(" type ");
    TEngineOption option;
    option.Name = std::string(TrimText(Line.substr(0, type), Blanks));
    if (option.Name.empty()) return std::nullopt;
    if (type == std::string_view::npos) return option;
    const std::vector<std::string_view> words = Words(Line.substr(type + 6));
    if (words.empty()) return option;
    option.Type = UciType(words.front());
    // The words after each keyword, up to the next keyword, make its value.
    std::string_view keyword;
    std::vector<std::string> values;
    // Stores the words gathered under the current keyword, joined by single blanks, so "var Very
    // Solid" is one choice. Words under "default", or before any keyword, are dropped, and a bound
    // that is no whole number leaves the old one standing.
    const auto finish = [&] {
        std::string value;
        for (const std::string& word : values) value += (value.empty() ? "" : " ") + word;
        if (keyword == "var" && !value.empty()) option.Choices.push_back(value);
        if (keyword == "min" || keyword == "max") {
            const auto number = WholeNumber(value);
            if (number) (keyword == "min" ? option.Min : option.Max) = *number;
        }
        values.clear();
    };
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "default" || word == "min" || word == "max" || word == "var") {
            finish();
            keyword = word;
        } else {
            values.emplace_back(word);
        }
    }
    // No keyword follows the last value, so without this call a closing "max 20" would be lost.
    finish();
    return option;
}

std::optional<TEngineOption> ParseXboardOption(std::string_view Value) {
    // A name may itself hold " -", so the search goes on until a known type word follows. In "Book
    // -own -check 1", "own" is no type, and the name becomes "Book -own".
    for (std::size_t dash = Value.find(" -"); dash != std::string_view::npos;
         dash = Value.find(" -", dash + 1)) {
        const std::string_view rest = Value.substr(dash + 2);
        const std::size_t blank = std::min(rest.find(' '), rest.size());
        const auto type = XboardType(rest.substr(0, blank));
        if (!type) continue;
        TEngineOption option;
        option.Name = std::string(Value.substr(0, dash));
        option.Type = *type;
        option.On = "1";
        option.Off = "0";
        const std::string_view arguments = rest.substr(blank);
        const std::vector<std::string_view> words = Words(arguments);
        // The words are the current value, the minimum and the maximum: "Depth -spin 4 1 20" gives
        // the bounds 1 and 20. With fewer words the bounds stay unset.
        if (option.Type == TOptionType::Spin && words.size() >= 3) {
            const auto low = WholeNumber(words[1]), high = WholeNumber(words[2]);
            if (low) option.Min = *low;
            if (high) option.Max = *high;
        }
        if (option.Type == TOptionType::Combo) {
            std::string_view choices = arguments;
            for (;;) {
                const std::size_t mark = choices.find("///");
                std::string_view choice = TrimText(choices.substr(0, mark), Blanks);
                // A leading '*' is a marker and not part of the choice: "Solid /// *Normal" gives
                // "Solid" and "Normal".
                if (!choice.empty() && choice.front() == '*') choice.remove_prefix(1);
                if (!choice.empty()) option.Choices.emplace_back(choice);
                if (mark == std::string_view::npos) break;
                choices.remove_prefix(mark + 3);
            }
        }
        return option;
    }
    return std::nullopt;
}

std::optional<std::string> OptionValue(const TEngineOption& Option, std::string_view Value,
                                       std::string& Why) {
    // Why is written only on a refusal; after a success it keeps whatever it held.
    if (auto accepted = Accepted(Option, Value)) return accepted;
    Why = "the option " + Quoted(Option.Name) + " " + Takes(Option) + ", not " + Quoted(Value) +
          ", left out";
    return std::nullopt;
}

std::optional<std::string> OfferedValue(const TEngineOption* Offered, std::string_view Name,
                                        std::string_view Value, std::vector<std::string>& Skipped) {
    // A null Offered means the engine has no such option. Both this case and a refused value add
    // one note to Skipped, and an accepted value adds none.
    if (Offered == nullptr) {
        Skipped.push_back("the engine has no option \"" + PrintableText(std::string(Name), 40) +
                          "\", left out");
        return std::nullopt;
    }
    std::string why;
    auto text = OptionValue(*Offered, Value, why);
    if (!text) Skipped.push_back(why);
    return text;
}
