// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game finds the hard level's engine program.
#pragma once

#include <string>

#include <QString>

// The engine program found, or why there is none.
struct TEngineLocation {
    // The program to start: crafty/crafty below the current folder, or the installed bridge
    // by its full path; empty when neither is there.
    std::string Program;
    // For the user, when nothing was found: where the game looked, and what was wrong there.
    QString Reason;
};

// crafty/crafty below the current folder when it is a file (a link to one counts), else the
// engine bridge installed with the game: InstalledBridge relative to ExecutableFolder, the
// folder of the game's own program.
TEngineLocation FindEngineProgram(const std::string& ExecutableFolder,
                                  const std::string& InstalledBridge);
