// SPDX-License-Identifier: GPL-3.0-or-later
// Which engine the bridge runs: the user's choice from the environment or the config
// file, else the first known engine installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EngineSettings.h"

// An engine to start: its argument words (program first) and its protocol, Unknown
// when it is to be found out.
struct TEngineSpec {
    std::vector<std::string> Argv;
    TProtocol Protocol = TProtocol::Unknown;
};

// The program file for the bare name Name: the first executable Name on Path
// (colon-separated), else in /usr/games; empty when there is none.
std::string FindEngineProgram(std::string_view Name, const char* Path);

// The known engines installed, in the order of preference: stockfish, toga2 and gnuchess
// (UCI), then fairymax, phalanx, sjeng and hoichess (xboard), each with the arguments that
// start it as an engine of its protocol; only those of Protocol unless it is Unknown.
std::vector<TEngineSpec> InstalledEngines(const char* Path, TProtocol Protocol);

// Applies what the bridge knows of a known engine however it was named, by its program's
// name or, for a link, the name of the file it leads to (found on Path for a bare name).
// Named alone, the program gets the arguments that start it as an engine of Spec's
// protocol (when it speaks that one) or else of its preferred one, and that protocol:
// gnuchess becomes gnuchess --uci. Named with arguments, they stand, and an Unknown
// protocol becomes the one they or the program imply. Other programs are left as named.
void ApplyKnownEngine(TEngineSpec& Spec, const char* Path);

// The engine the user names: CHESSTERVIX_ENGINE, else CHESS_UCI_ENGINE (one program,
// UCI), else the settings' command with their protocol; CHESSTERVIX_ENGINE_PROTOCOL,
// when set, gives the protocol of any of them. Spec.Argv stays empty when none names
// one, and Spec.Protocol then limits the search for installed engines. False with Error
// for a command line or protocol that does not read.
bool ChosenEngine(const char* Engine, const char* EngineProtocol, const char* UciEngine,
                  const TEngineSettings& Settings, TEngineSpec& Spec, std::string& Error);
