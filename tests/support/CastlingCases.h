// SPDX-License-Identifier: GPL-3.0-or-later
// Castling positions with the answers the rules give: every analyser and move list of
// the program must allow exactly these castlings.
#pragma once

// One position (White to move) and whether E1-G1 and E1-C1 are legal there.
struct TCastlingCase {
    const char* What;
    const char* Fen;
    bool Short, Long;
};

// Castling may not start in check nor pass a square a reply could land on: F1 and G1
// when short, C1 and D1 when long. B1 must be empty but may be attacked.
inline constexpr TCastlingCase CastlingCases[] = {
    {"both free", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"knight on A3 reaches B1", "4k3/8/8/8/8/n7/8/R3K2R w KQ - 0 1", true, true},
    {"rook on B8 sees B1", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"pawn on A2 touches B1 only diagonally", "4k3/8/8/8/8/8/p7/R3K2R w KQ - 0 1", true, true},
    {"pawn on C2 touches D1", "4k3/8/8/8/8/8/2p5/R3K2R w KQ - 0 1", true, false},
    {"rook on D8 sees D1", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
    {"rook on C8 sees C1", "2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
    {"rook on F8 sees F1", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
    {"rook on G8 sees G1", "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
    {"rook on E6 gives check", "4k3/8/4r3/8/8/8/8/R3K2R w KQ - 0 1", false, false},
    {"rook on H6 attacks a rook only", "4k3/8/7r/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"rook on A6 attacks a rook only", "4k3/8/r7/8/8/8/8/R3K2R w KQ - 0 1", true, true},
    {"rights cleared", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
    {"short right only", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1", true, false},
    {"B1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},
    {"G1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},
    {"no rook in the corner", "4k3/8/8/8/8/8/8/4K2B w KQ - 0 1", false, false},
    {"black rook in the corner", "4k3/8/8/8/8/8/8/r3K2r w KQ - 0 1", false, false},
};
