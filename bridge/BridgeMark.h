// SPDX-License-Identifier: GPL-3.0-or-later
// The mark a bridge leaves in the environment of its engine, so that a bridge started,
// however indirectly, as the engine of a bridge can tell and end at once rather than
// start yet another. A stale mark (an environment copied from elsewhere) is no such sign.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Set in the environment of everything the bridge starts: the bridge's process id.
inline constexpr char BridgeMark[] = "CHESSTERVIX_BRIDGE";

// What the system tells of the process a mark names.
struct TMarkedProcess {
    bool Visible = false;  // it exists where this process can see it
    bool Ancestor = false; // it is a parent of this process, or a parent's parent...
    bool Bridge = false;   // it runs a bridge (this program's file, or one named crafty)
};

// True when Mark (the value of BridgeMark) names the bridge whose engine this process
// is: the process id is one of the programs that started this one (SpawnedBy, their ids
// separated by ':', as far as they are known), and the process is a bridge among this
// one's ancestors, or one beyond this process's pid namespace (NestedPidSpace) that cannot
// be seen from here.
bool NamesOuterBridge(std::string_view Mark, std::string_view SpawnedBy,
                      const TMarkedProcess& Process, bool NestedPidSpace);

// The outer bridge's mark when this process was started as the engine of a bridge, by
// this process's environment and the process file system; nothing otherwise.
std::optional<std::string> OuterBridge();

// The message of a bridge started as the engine of the bridge Mark names.
std::string OuterBridgeText(const std::string& Mark);

// Sets BridgeMark to this process's id, for the engine to inherit.
void MarkAsBridge();
