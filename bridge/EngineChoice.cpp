// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineChoice.h"

#include <unistd.h>

namespace {

constexpr std::string_view Blanks = " \t\r";

// A known engine: its program, the arguments that start it as an engine, its protocol.
struct TKnownEngine {
    std::string_view Program;
    std::vector<std::string> Arguments;
    TProtocol Protocol;
};

// In the order of preference. gnuchess speaks UCI with --uci: in its xboard mode (--xboard)
// Debian's 6.2.7 on a pipe may hold the first commands unanswered until more input comes.
// phalanx would write a learning file without -l-; hoichess is told its mode.
const TKnownEngine KnownEngines[] = {
    {"stockfish", {}, TProtocol::Uci},
    {"toga2", {}, TProtocol::Uci},
    {"gnuchess", {"--uci"}, TProtocol::Uci},
    {"fairymax", {}, TProtocol::Xboard},
    {"phalanx", {"-l-"}, TProtocol::Xboard},
    {"sjeng", {}, TProtocol::Xboard},
    {"hoichess", {"--xboard=on"}, TProtocol::Xboard},
};

// Text without blanks around it.
std::string_view Trim(std::string_view Text) {
    const std::size_t begin = Text.find_first_not_of(Blanks);
    if (begin == std::string_view::npos) return {};
    return Text.substr(begin, Text.find_last_not_of(Blanks) - begin + 1);
}

// A file this process may run.
bool IsExecutable(const std::string& Path) {
    return access(Path.c_str(), X_OK) == 0;
}

// Reads one "key = value" line of engine.conf into Settings; false with Error.
bool ReadSetting(std::string_view Line, TEngineSettings& Settings, std::string& Error) {
    const std::size_t equals = Line.find('=');
    if (equals == std::string_view::npos) {
        Error = "not a \"key = value\" line";
        return false;
    }
    const std::string_view key = Trim(Line.substr(0, equals));
    const std::string value(Trim(Line.substr(equals + 1)));
    // A control byte in a line sent on to the engine could end that line early.
    for (const char c : Line) {
        if (static_cast<unsigned char>(c) < 32 && c != '\t') {
            Error = "a control character in the line";
            return false;
        }
    }
    if (key == "command") {
        Settings.Command = value;
    } else if (key == "protocol") {
        const auto protocol = ParseProtocol(value);
        if (!protocol) {
            Error = "the protocol is uci or xboard";
            return false;
        }
        Settings.Protocol = *protocol;
    } else if (key.substr(0, 7) == "option." && key.size() > 7) {
        Settings.Options.emplace_back(key.substr(7), value);
    } else {
        Error = "unknown key \"" + std::string(key) + "\" (command, protocol or option.<Name>)";
        return false;
    }
    return true;
}

} // namespace

std::optional<TProtocol> ParseProtocol(std::string_view Text) {
    std::string lower;
    for (const char c : Trim(Text)) lower += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (lower == "uci") return TProtocol::Uci;
    if (lower == "xboard") return TProtocol::Xboard;
    return std::nullopt;
}

bool SplitCommand(std::string_view Text, std::vector<std::string>& Words, std::string& Error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (c == '\\') {
            if (++i == Text.size()) {
                Error = "the command line ends in a backslash";
                return false;
            }
            word += Text[i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        Error = std::string("the command line has an unclosed ") + quote;
        return false;
    }
    if (inWord) words.push_back(word);
    if (words.empty()) {
        Error = "the command line is empty";
        return false;
    }
    Words = std::move(words);
    return true;
}

bool ReadEngineSettings(std::string_view Text, TEngineSettings& Settings, std::string& Error) {
    TEngineSettings settings;
    int number = 0;
    while (!Text.empty()) {
        ++number;
        const std::size_t end = Text.find('\n');
        const std::string_view line = Trim(Text.substr(0, end));
        Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        if (!ReadSetting(line, settings, Error)) {
            Error = "line " + std::to_string(number) + ": " + Error;
            return false;
        }
    }
    Settings = std::move(settings);
    return true;
}

std::string EngineSettingsPath(const char* XdgConfigHome, const char* Home) {
    if (XdgConfigHome != nullptr && XdgConfigHome[0] == '/')
        return std::string(XdgConfigHome) + "/chesstervix/engine.conf";
    if (Home != nullptr && Home[0] != '\0')
        return std::string(Home) + "/.config/chesstervix/engine.conf";
    return std::string();
}

std::string FindProgram(std::string_view Name, const char* Path) {
    std::string_view rest = Path != nullptr ? Path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + std::string(Name);
        if (IsExecutable(candidate)) return candidate;
    }
    const std::string fallback = "/usr/games/" + std::string(Name);
    return IsExecutable(fallback) ? fallback : std::string();
}

std::vector<TEngineSpec> InstalledEngines(const char* Path, TProtocol Protocol) {
    std::vector<TEngineSpec> engines;
    for (const TKnownEngine& known : KnownEngines) {
        if (Protocol != TProtocol::Unknown && known.Protocol != Protocol) continue;
        const std::string program = FindProgram(known.Program, Path);
        if (program.empty()) continue;
        TEngineSpec spec{{program}, known.Protocol};
        spec.Argv.insert(spec.Argv.end(), known.Arguments.begin(), known.Arguments.end());
        engines.push_back(std::move(spec));
    }
    return engines;
}

bool ChosenEngine(const char* Engine, const char* EngineProtocol, const char* UciEngine,
                  const TEngineSettings& Settings, TEngineSpec& Spec, std::string& Error) {
    const auto named = [](const char* Value) { return Value != nullptr && *Value != '\0'; };
    TEngineSpec spec;
    if (named(Engine)) {
        if (!SplitCommand(Engine, spec.Argv, Error)) {
            Error = "CHESSTERVIX_ENGINE: " + Error;
            return false;
        }
    } else if (named(UciEngine)) {
        spec = TEngineSpec{{UciEngine}, TProtocol::Uci};
    } else if (!Settings.Command.empty()) {
        if (!SplitCommand(Settings.Command, spec.Argv, Error)) {
            Error = "command: " + Error;
            return false;
        }
        spec.Protocol = Settings.Protocol;
    }
    if (named(EngineProtocol)) {
        const auto protocol = ParseProtocol(EngineProtocol);
        if (!protocol) {
            Error = "CHESSTERVIX_ENGINE_PROTOCOL is uci or xboard, not \"" +
                    std::string(EngineProtocol) + "\"";
            return false;
        }
        spec.Protocol = *protocol;
    }
    Spec = std::move(spec);
    return true;
}
