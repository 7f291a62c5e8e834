// SPDX-License-Identifier: GPL-3.0-or-later
// The user's engine.conf: where it is, how it reads, and what it says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ChessEngine.h"

enum class TProtocol { Unknown, Uci, Xboard };

// The user's settings of engine.conf.
struct TEngineSettings {
    std::string Command;
    TProtocol Protocol = TProtocol::Unknown;
    TEngineOptions Options;
};

// "uci" or "xboard", in any case; nothing for other text.
std::optional<TProtocol> ParseProtocol(std::string_view Text);

// Reads engine.conf: "key = value" lines with the keys command, protocol and
// option.<Name>; blank lines and lines starting with '#' are skipped, and so is a
// byte order mark before the first line. False, with Error naming the line, for
// anything else.
bool ReadEngineSettings(std::string_view Text, TEngineSettings& Settings, std::string& Error);

// $XDG_CONFIG_HOME/chesstervix/engine.conf, or ~/.config/chesstervix/engine.conf when
// XDG_CONFIG_HOME is unset, empty or relative; empty when neither folder is known.
std::string EngineSettingsPath(const char* XdgConfigHome, const char* Home);

// Reads the settings file at Path into Settings. A missing file (or an empty Path) leaves
// the defaults; a file that is there but does not serve (a link that leads nowhere or
// round in a loop, no plain file, unreadable, too long, or wrong inside) gives false
// with Error naming the file and the reason.
bool LoadEngineSettings(const std::string& Path, TEngineSettings& Settings, std::string& Error);
