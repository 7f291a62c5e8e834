// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

// Each draw advances one shared state, wrapping modulo 2^32, then scales it to N.
std::uint32_t RandSeed = 0;

std::uint32_t Random(std::uint32_t N) {
    RandSeed = RandSeed * 134775813u + 1u;
    return std::uint32_t((std::uint64_t(N) * RandSeed) >> 32);
}
