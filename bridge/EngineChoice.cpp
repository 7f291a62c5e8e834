// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineChoice.h"

#include "CommandWords.h"
#include "ProgramFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

// A known engine: its program, a protocol it speaks and the arguments that start it as an
// engine of that protocol; Searched when the automatic search takes it.
struct TKnownEngine {
    std::string_view Program;
    TProtocol Protocol;
    std::vector<std::string> Arguments;
    bool Searched;
};

// In the order of preference; a program's first row is its preferred protocol. gnuchess
// speaks UCI with --uci: in its xboard mode (--xboard) Debian's 6.2.7 on a pipe may hold
// the first commands unanswered until more input comes, so the search passes that mode
// over; Debian's gnuchessu and gnuchessx are scripts that start it in either mode.
// phalanx would write a learning file without -l-; hoichess is told its mode.
const TKnownEngine KnownEngines[] = {
    {"stockfish", TProtocol::Uci, {}, true},
    {"toga2", TProtocol::Uci, {}, true},
    {"gnuchess", TProtocol::Uci, {"--uci"}, true},
    {"gnuchess", TProtocol::Xboard, {"--xboard"}, false},
    {"gnuchessu", TProtocol::Uci, {}, false},
    {"gnuchessx", TProtocol::Xboard, {}, false},
    {"fairymax", TProtocol::Xboard, {}, true},
    {"phalanx", TProtocol::Xboard, {"-l-"}, true},
    {"sjeng", TProtocol::Xboard, {}, true},
    {"hoichess", TProtocol::Xboard, {"--xboard=on"}, true},
};

// A file this process may run.
bool IsExecutable(const std::string& Path) {
    return access(Path.c_str(), X_OK) == 0;
}

// The last component of a path.
std::string_view BaseName(std::string_view Path) {
    const std::size_t slash = Path.rfind('/');
    return slash == std::string_view::npos ? Path : Path.substr(slash + 1);
}

// The known rows of Program, preferred first; none for a program the bridge does not know.
std::vector<const TKnownEngine*> KnownRows(std::string_view Program) {
    std::vector<const TKnownEngine*> rows;
    for (const TKnownEngine& known : KnownEngines)
        if (known.Program == Program) rows.push_back(&known);
    return rows;
}

// The known rows of the program Name (as named, or a path): by its own name, else by the
// name of the file a link leads to.
std::vector<const TKnownEngine*> KnownRowsOf(const std::string& Name, const char* Path) {
    std::vector<const TKnownEngine*> rows = KnownRows(BaseName(Name));
    if (!rows.empty()) return rows;
    const std::string program =
        Name.find('/') == std::string::npos ? FindEngineProgram(Name, Path) : Name;
    char resolved[PATH_MAX];
    if (program.empty() || realpath(program.c_str(), resolved) == nullptr) return rows;
    return KnownRows(BaseName(resolved));
}

// True when every word of Words is among Argv's arguments.
bool HasArguments(const std::vector<std::string>& Argv, const std::vector<std::string>& Words) {
    return std::all_of(Words.begin(), Words.end(), [&Argv](const std::string& Word) {
        return std::find(Argv.begin() + 1, Argv.end(), Word) != Argv.end();
    });
}

} // namespace

std::string FindEngineProgram(std::string_view Name, const char* Path) {
    const std::string name(Name);
    if (Path != nullptr && *Path != '\0') {
        const std::string found = FindProgram(name, Path);
        if (found != name) return found;
    }
    const std::string fallback = "/usr/games/" + name;
    return IsExecutable(fallback) ? fallback : std::string();
}

std::vector<TEngineSpec> InstalledEngines(const char* Path, TProtocol Protocol) {
    std::vector<TEngineSpec> engines;
    for (const TKnownEngine& known : KnownEngines) {
        if (!known.Searched || (Protocol != TProtocol::Unknown && known.Protocol != Protocol))
            continue;
        const std::string program = FindEngineProgram(known.Program, Path);
        if (program.empty()) continue;
        TEngineSpec spec{{program}, known.Protocol};
        spec.Argv.insert(spec.Argv.end(), known.Arguments.begin(), known.Arguments.end());
        engines.push_back(std::move(spec));
    }
    return engines;
}

void ApplyKnownEngine(TEngineSpec& Spec, const char* Path) {
    if (Spec.Argv.empty()) return;
    const std::vector<const TKnownEngine*> rows = KnownRowsOf(Spec.Argv[0], Path);
    if (rows.empty()) return;
    if (Spec.Argv.size() == 1) {
        const auto spoken =
            std::find_if(rows.begin(), rows.end(), [&Spec](const TKnownEngine* Row) {
                return Row->Protocol == Spec.Protocol;
            });
        if (Spec.Protocol != TProtocol::Unknown && spoken == rows.end()) return;
        const TKnownEngine& row = spoken == rows.end() ? *rows.front() : **spoken;
        Spec.Argv.insert(Spec.Argv.end(), row.Arguments.begin(), row.Arguments.end());
        Spec.Protocol = row.Protocol;
        return;
    }
    if (Spec.Protocol != TProtocol::Unknown) return;
    if (rows.size() == 1) {
        Spec.Protocol = rows.front()->Protocol;
        return;
    }
    for (const TKnownEngine* row : rows) {
        if (!row->Arguments.empty() && HasArguments(Spec.Argv, row->Arguments)) {
            Spec.Protocol = row->Protocol;
            return;
        }
    }
}

bool ChosenEngine(const char* Engine, const char* EngineProtocol, const char* UciEngine,
                  const TEngineSettings& Settings, TEngineSpec& Spec, std::string& Error) {
    const auto named = [](const char* Value) { return Value != nullptr && *Value != '\0'; };
    TEngineSpec spec;
    if (named(Engine)) {
        if (!SplitCommandWords(Engine, spec.Argv, Error)) {
            Error = "CHESSTERVIX_ENGINE: " + Error;
            return false;
        }
    } else if (named(UciEngine)) {
        spec = TEngineSpec{{UciEngine}, TProtocol::Uci};
    } else if (!Settings.Command.empty()) {
        if (!SplitCommandWords(Settings.Command, spec.Argv, Error)) {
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
