// SPDX-License-Identifier: GPL-3.0-or-later
// The options an engine offers, as its protocol declares them, and the values they take.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TOptionType { Check, Spin, Combo, Button, String };

// One option of an engine. A check is sent as On or Off, a spin as a whole number from
// Min to Max, a combo as one of its Choices, a button without a value, a string as given.
struct TEngineOption {
    std::string Name;
    TOptionType Type = TOptionType::String;
    std::string On = "true";
    std::string Off = "false";
    long long Min = LLONG_MIN;
    long long Max = LLONG_MAX;
    std::vector<std::string> Choices;
};

// The option of a UCI line "option name <Name> type <type> [default <x>] [min <x>]
// [max <x>] [var <x>]..."; nothing for other lines. A type the protocol does not name
// reads as a string.
std::optional<TEngineOption> ParseUciOptionLine(std::string_view Line);

// The option of the value of an xboard option feature, "<Name> -<type> ...": -check,
// -spin and -slider (default, min, max), -combo (choices between " /// ", the default
// marked with '*'), -string, -file and -path, -button, -save and -reset; checks are sent
// as 1 or 0. Nothing when no known type follows the name.
std::optional<TEngineOption> ParseXboardOption(std::string_view Value);

// The text to send for the user's Value of Option: a check's On or Off for true or false
// (or 1 or 0, in any case), a whole number within a spin's range, a combo's choice in the
// engine's spelling (matched in any case), nothing for a button, a string as it is. For
// any other value, nothing, and Why says in a line for the user why it is left out.
std::optional<std::string> OptionValue(const TEngineOption& Option, std::string_view Value,
                                       std::string& Why);

// The text to send for the user's option Name = Value when the engine offers it as Offered
// (null when it does not); otherwise nothing, with a note for the user added to Skipped.
std::optional<std::string> OfferedValue(const TEngineOption* Offered, std::string_view Name,
                                        std::string_view Value, std::vector<std::string>& Skipped);
