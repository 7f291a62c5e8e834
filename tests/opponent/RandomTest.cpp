// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Random.h"

namespace {

// Its own program, so the state seen first is the program's starting state.
TEST(Random, StartsAtZeroAndGivesTheKnownFirstDraws) {
    EXPECT_EQ(RandSeed, 0u);
    const std::uint32_t expected[] = {0, 3, 86, 20, 27, 67};
    for (std::uint32_t value : expected) EXPECT_EQ(Random(100), value);
    EXPECT_EQ(RandSeed, 2884733762u);
}

TEST(Random, ReturnsTheUpperHalfOfTheFullProduct) {
    RandSeed = 41;
    const std::uint32_t state = 41u * 134775813u + 1u;
    EXPECT_EQ(Random(0xFFFFFFFFu), std::uint32_t((std::uint64_t(0xFFFFFFFFu) * state) >> 32));
    EXPECT_EQ(RandSeed, state);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(Random(1), 0u);
        EXPECT_LT(Random(7), 7u);
    }
}

} // namespace
