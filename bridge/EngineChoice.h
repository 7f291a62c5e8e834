// SPDX-License-Identifier: GPL-3.0-or-later
// Which engine the bridge runs: the user's choice from the environment or the config
// file, else the first known engine installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessEngine.h"

enum class TProtocol { Unknown, Uci, Xboard };

// An engine to start: its argument words (program first) and its protocol, Unknown
// when it is to be found out.
struct TEngineSpec {
    std::vector<std::string> Argv;
    TProtocol Protocol = TProtocol::Unknown;
};

// The user's settings of engine.conf.
struct TEngineSettings {
    std::string Command;
    TProtocol Protocol = TProtocol::Unknown;
    TEngineOptions Options;
};

// "uci" or "xboard", in any case; nothing for other text.
std::optional<TProtocol> ParseProtocol(std::string_view Text);

// Splits a command line into words at blanks; single quotes keep everything, double
// quotes all but backslash escapes, and a backslash outside single quotes takes the
// next character as it stands. No other shell syntax is known. False, with Error,
// for an unclosed quote, a trailing backslash or no words at all.
bool SplitCommand(std::string_view Text, std::vector<std::string>& Words, std::string& Error);

// Reads engine.conf: "key = value" lines with the keys command, protocol and
// option.<Name>; blank lines and lines starting with '#' are skipped. False, with
// Error naming the line, for anything else.
bool ReadEngineSettings(std::string_view Text, TEngineSettings& Settings, std::string& Error);

// $XDG_CONFIG_HOME/chesstervix/engine.conf, or ~/.config/chesstervix/engine.conf when
// XDG_CONFIG_HOME is unset, empty or relative; empty when neither folder is known.
std::string EngineSettingsPath(const char* XdgConfigHome, const char* Home);

// The program file for Name: the first executable Name on Path (colon-separated), else
// in /usr/games; empty when there is none.
std::string FindProgram(std::string_view Name, const char* Path);

// The known engines installed, in the order of preference: stockfish, toga2 and gnuchess
// (UCI), then fairymax, phalanx, sjeng and hoichess (xboard); only those of Protocol
// unless it is Unknown.
std::vector<TEngineSpec> InstalledEngines(const char* Path, TProtocol Protocol);

// The engine the user names: CHESSTERVIX_ENGINE, else CHESS_UCI_ENGINE (one program,
// UCI), else the settings' command with their protocol; CHESSTERVIX_ENGINE_PROTOCOL,
// when set, gives the protocol of any of them. Spec.Argv stays empty when none names
// one, and Spec.Protocol then limits the search for installed engines. False with Error
// for a command line or protocol that does not read.
bool ChosenEngine(const char* Engine, const char* EngineProtocol, const char* UciEngine,
                  const TEngineSettings& Settings, TEngineSpec& Spec, std::string& Error);
