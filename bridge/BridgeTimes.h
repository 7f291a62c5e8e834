// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's waits for its engine, in milliseconds: the program keeps these values,
// the tests pass shorter ones.
#pragma once

struct TBridgeTimes {
    // The whole start of an engine, finding out its protocol included, well inside the
    // game's wait for its first answer.
    int StartMs = 6000;
    // The longest wait for a first answer while the protocol is found out, and the least
    // time an engine found out then has for its greeting.
    int DetectMs = 4000;
    int MinGreetingMs = 2000;
    // How long the program asked for its protocol has to end.
    int ProbeGraceMs = 200;
    // A UCI engine's "readyok", and an xboard engine's "pong".
    int ReadyMs = 4000;
    // Features without done=0 are complete this long after "protover 2", or this long
    // after the last of them, whichever is later.
    int FeatureMs = 2000;
    int FeatureGapMs = 500;
    // A search may overrun its time by this much before the engine is stopped (UCI) or
    // urged a second time (xboard), and then has this much more to answer.
    int SearchMarginMs = 2000;
    int LastCallMs = 1000;
    // How long an engine has to end after "quit" before its group is killed.
    int QuitGraceMs = 1000;
};
