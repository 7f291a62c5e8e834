// SPDX-License-Identifier: GPL-3.0-or-later
// The options an engine declares, read from literal UCI and xboard lines, and the user's
// values checked against them.
#include <gtest/gtest.h>

#include <optional>

#include "EngineOption.h"

namespace {

using TChoices = std::vector<std::string>;

// The option's reading as one text, for comparing whole readings in a table.
std::string Shown(const std::optional<TEngineOption>& Option) {
    // Tells a refused line from an option that was read, so both kinds fit in one table.
    if (!Option) return "none";
    // Indexed by the number of the option's type, so the order must follow the enumerators of
    // TOptionType.
    const char* types[] = {"check", "spin", "combo", "button", "string"};
    std::string text = Option->Name + "|" + types[int(Option->Type)];
    // The two words the engine expects for on and off: true/false for UCI and 1/0 for xboard.
    if (Option->Type == TOptionType::Check) text += "|" + Option->On + "/" + Option->Off;
    if (Option->Type == TOptionType::Spin) {
        // The extreme values of long long mark a bound the engine did not declare and are shown as
        // "*". A spin with a minimum of 1 and no maximum reads "1..*".
        text += "|" + (Option->Min == LLONG_MIN ? "*" : std::to_string(Option->Min));
        text += ".." + (Option->Max == LLONG_MAX ? "*" : std::to_string(Option->Max));
    }
    for (const std::string& choice : Option->Choices) text += "|" + choice;
    return text;
}

TEST(EngineOption, UciOptionLines) {
    // The name runs up to the word "type" and may hold spaces; so may a combo's choices, each up
    // to the next "var". A bound that is no number, as in "min x", stays open. An unknown or
    // missing type is read as a string, so the option can still be set, but an empty name or a
    // line that does not begin with "option" gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"option name Skill Level type spin default 20 min -20 max 20", "Skill Level|spin|-20..20"},
        {"option name UCI_Elo type spin default 1320 min 1320 max 3190", "UCI_Elo|spin|1320..3190"},
        {"option name UCI_LimitStrength type check default false",
         "UCI_LimitStrength|check|true/false"},
        {"option name Clear Hash type button", "Clear Hash|button"},
        {"option name Style type combo default Normal var Solid var Normal var Very Risky",
         "Style|combo|Solid|Normal|Very Risky"},
        {"option name SyzygyPath type string default <empty>", "SyzygyPath|string"},
        {"option name Threads type spin default 1 min 1", "Threads|spin|1..*"},
        {"option name Odd type spin default 1 min x max 9", "Odd|spin|*..9"},
        {"option name Future type slider default 1", "Future|string"},
        {"option name  Spaced   type check", "Spaced|check|true/false"},
        {"option name NoType", "NoType|string"},
        {"option name  type spin", "none"},
        {"id name Stockfish", "none"},
        {"info string option name X type spin", "none"},
    };
    for (const auto& [line, reading] : cases)
        EXPECT_EQ(Shown(ParseUciOptionLine(line)), reading) << line;
}

TEST(EngineOption, XboardOptionFeatures) {
    // The numbers of a spin are default, minimum and maximum, so "800 200 1200" gives 200..1200.
    // The "*" before a combo's default is taken off. A slider counts as a spin, a file as a string
    // and a reset as a button. In "Multi -PV -combo" the name keeps "-PV", which is no type. An
    // unknown type is refused here, unlike in a UCI line.
    const std::pair<const char*, const char*> cases[] = {
        {"Resign -check 0", "Resign|check|1/0"},
        {"Resign Threshold -spin 800 200 1200", "Resign Threshold|spin|200..1200"},
        {"Contempt -slider 0 -100 100", "Contempt|spin|-100..100"},
        {"Style -combo Solid /// *Normal /// Risky", "Style|combo|Solid|Normal|Risky"},
        {"Ini File -file /usr/share/games/fairymax/fmax.ini", "Ini File|string"},
        {"Multi -PV -combo a /// b", "Multi -PV|combo|a|b"},
        {"Info -button", "Info|button"},
        {"Clear -reset", "Clear|button"},
        {"Depth -spin 5", "Depth|spin|*..*"},
        {"Strange -colour red", "none"},
        {"No type at all", "none"},
    };
    for (const auto& [value, reading] : cases)
        EXPECT_EQ(Shown(ParseXboardOption(value)), reading) << value;
}

// A value the option takes goes out in the engine's form; any other is left out with a
// note that names the option, what it takes and the value.
TEST(EngineOption, ValuesAreCheckedAgainstTheDeclaration) {
    const TEngineOption skill =
        *ParseUciOptionLine("option name Skill Level type spin default 20 min 0 max 20");
    const TEngineOption limit = *ParseUciOptionLine("option name UCI_LimitStrength type check");
    const TEngineOption style =
        *ParseUciOptionLine("option name Style type combo var Solid var Very Risky");
    const TEngineOption clear = *ParseUciOptionLine("option name Clear Hash type button");
    const TEngineOption path = *ParseUciOptionLine("option name SyzygyPath type string");
    // An xboard check is sent as 1 or 0, so the user's "true" has to go out as "1".
    const TEngineOption resign = *ParseXboardOption("Resign -check 0");
    // With no maximum declared, the note must say "from 1" and not show the internal limit.
    const TEngineOption threads = *ParseUciOptionLine("option name Threads type spin min 1");
    // Option refers to the declarations above, which must outlive the table. An empty Sent is a
    // real value, the one a button is pressed with, while nullopt means that nothing is sent.
    // Numbers are rewritten, so "+7" goes out as "7", and one too large for long long is refused,
    // not wrapped or cut to the maximum. Words are matched in either case but sent in the declared
    // spelling: "very risky" becomes "Very Risky".
    const struct {
        const TEngineOption& Option;
        const char* Value;
        std::optional<std::string> Sent;
        const char* Why;
    } cases[] = {
        {skill, "0", "0", ""},
        {skill, "20", "20", ""},
        {skill, "+7", "7", ""},
        {skill, "-1", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"-1\", left out"},
        {skill, "99", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"99\", left out"},
        {skill, "abc", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"abc\", left out"},
        {skill, "5.5", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"5.5\", left out"},
        {skill, "", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"\", left out"},
        {skill, "99999999999999999999", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not "
         "\"99999999999999999999\", left out"},
        {threads, "1024", "1024", ""},
        {threads, "0", std::nullopt,
         "the option \"Threads\" takes a whole number from 1, not \"0\", left out"},
        {limit, "true", "true", ""},
        {limit, "FALSE", "false", ""},
        {limit, "1", "true", ""},
        {limit, "yes", std::nullopt,
         "the option \"UCI_LimitStrength\" takes true or false, not \"yes\", left out"},
        {resign, "true", "1", ""},
        {resign, "0", "0", ""},
        {style, "very risky", "Very Risky", ""},
        {style, "Wild", std::nullopt,
         "the option \"Style\" takes one of Solid, Very Risky, not \"Wild\", left out"},
        {clear, "", "", ""},
        {clear, "now", std::nullopt,
         "the option \"Clear Hash\" is a button and takes no value, not \"now\", left out"},
        {path, "/usr/share/syzygy", "/usr/share/syzygy", ""},
        {skill, "\xD0\x94\xD0\xB0", std::nullopt,
         "the option \"Skill Level\" takes a whole number from 0 to 20, not \"Да\", left out"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a note from the case before cannot pass for this one's.
        std::string why;
        // Compares optionals, so a value left out does not equal an empty text.
        EXPECT_EQ(OptionValue(c.Option, c.Value, why), c.Sent) << c.Option.Name << " " << c.Value;
        // An accepted value must leave the note empty; a refused one is quoted in it byte for
        // byte, including letters outside ASCII.
        EXPECT_EQ(why, c.Why) << c.Option.Name << " " << c.Value;
    }
}

} // namespace
