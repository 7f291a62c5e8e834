// SPDX-License-Identifier: GPL-3.0-or-later
// What the bridge's choice of engine reads from its environment.
#pragma once

#include <cstdlib>

// The variables that name the engine and the user's folders; nullptr for one not set.
struct TBridgeEnvironment {
    const char* ConfigHome = nullptr; // XDG_CONFIG_HOME
    const char* Home = nullptr;       // HOME
    const char* Engine = nullptr;     // CHESSTERVIX_ENGINE
    const char* Protocol = nullptr;   // CHESSTERVIX_ENGINE_PROTOCOL
    const char* UciEngine = nullptr;  // CHESS_UCI_ENGINE
    const char* Path = nullptr;       // PATH

    // The values of this process's environment.
    static TBridgeEnvironment OfThisProcess() {
        return {std::getenv("XDG_CONFIG_HOME"),    std::getenv("HOME"),
                std::getenv("CHESSTERVIX_ENGINE"), std::getenv("CHESSTERVIX_ENGINE_PROTOCOL"),
                std::getenv("CHESS_UCI_ENGINE"),   std::getenv("PATH")};
    }
};
