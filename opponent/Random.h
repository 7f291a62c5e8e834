// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one pseudo-random source: a linear congruential generator whose
// state starts at 0 and is never seeded, so every run repeats the same draws.
#pragma once

#include <cstdint>

// The generator's state; 0 when the program starts.
extern std::uint32_t RandSeed;

// Advances the state (state * 134775813 + 1) and returns an integer in 0..N-1:
// the upper 32 bits of N * state.
std::uint32_t Random(std::uint32_t N);
