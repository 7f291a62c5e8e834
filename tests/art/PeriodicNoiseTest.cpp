// SPDX-License-Identifier: GPL-3.0-or-later
// The tiles' noise must repeat exactly with its period, or the board shows seams.

#include "Noise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Compares the noise at points whole periods apart, and at points just either side of a join, and
// allows only a tiny difference. Sample is checked with the two periods of each TPeriodCase,
// Fractal with a period of 1 on both axes. Constant noise would pass all of that, so a last test
// demands a real spread of values.
struct TPeriodCase {
    int PeriodX, PeriodY;
};

// Names a case by its periods in test output.
void PrintTo(const TPeriodCase& Case, std::ostream* Out) {
    *Out << Case.PeriodX << " x " << Case.PeriodY;
}

class PeriodicNoiseTest : public testing::TestWithParam<TPeriodCase> {};

TEST_P(PeriodicNoiseTest, RepeatsAfterOnePeriodAcrossAndDown) {
    TPeriodicNoise noise(7);
    auto [px, py] = GetParam();
    // Starting below zero also covers negative coordinates, where rounding towards zero would
    // break the repeat.
    for (double y = -2.3; y < 3.0; y += 0.37)
        for (double x = -2.9; x < 3.0; x += 0.41) {
            double here = noise.Sample(x, y, px, py);
            EXPECT_NEAR(noise.Sample(x + px, y, px, py), here, 1e-9) << x << "," << y;
            EXPECT_NEAR(noise.Sample(x, y + py, px, py), here, 1e-9) << x << "," << y;
            EXPECT_NEAR(noise.Sample(x - 2 * px, y + 3 * py, px, py), here, 1e-9);
        }
}

TEST_P(PeriodicNoiseTest, JoinsWithoutAStepWhereOnePeriodMeetsTheNext) {
    TPeriodicNoise noise(7);
    auto [px, py] = GetParam();
    // The compared points are 2e-7 apart once wrapped, so the 1e-5 tolerance forgives slopes up to
    // 50 but not a visible step.
    const double tiny = 1e-7;
    // t is a share of the period: with period 48, y runs 0.96, 3.84 and so on, along the whole
    // edge.
    for (double t = 0.02; t < 1.0; t += 0.06) {
        double x = t * px, y = t * py;
        EXPECT_NEAR(noise.Sample(px - tiny, y, px, py), noise.Sample(tiny, y, px, py), 1e-5);
        EXPECT_NEAR(noise.Sample(x, py - tiny, px, py), noise.Sample(x, tiny, px, py), 1e-5);
    }
}

// Unequal pairs such as 3 x 48 reveal swapped axes, which 1 x 1 cannot.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodicNoiseTest,
                         testing::Values(TPeriodCase{1, 1}, TPeriodCase{2, 2}, TPeriodCase{3, 48},
                                         TPeriodCase{5, 7}, TPeriodCase{6, 96}));

TEST(PeriodicNoiseFractal, RepeatsOnTheUnitSquare) {
    TPeriodicNoise noise(1812);
    for (double y = 0.03; y < 1.0; y += 0.11)
        for (double x = 0.05; x < 1.0; x += 0.13) {
            double here = noise.Fractal(x, y, 2, 5);
            EXPECT_NEAR(noise.Fractal(x + 1, y, 2, 5), here, 1e-9);
            EXPECT_NEAR(noise.Fractal(x, y - 1, 2, 5), here, 1e-9);
        }
}

TEST(PeriodicNoiseFractal, JoinsWithoutAStepAtTheSquaresEdges) {
    TPeriodicNoise noise(1812);
    const double tiny = 1e-8;
    for (double t = 0.01; t < 1.0; t += 0.07) {
        EXPECT_NEAR(noise.Fractal(1 - tiny, t, 2, 5), noise.Fractal(tiny, t, 2, 5), 1e-5);
        EXPECT_NEAR(noise.Fractal(t, 1 - tiny, 2, 5), noise.Fractal(t, tiny, 2, 5), 1e-5);
    }
}

TEST(PeriodicNoiseFractal, VariesAcrossTheSquare) {
    TPeriodicNoise noise(7);
    double sum = 0, sumSquares = 0;
    int count = 0;
    for (double y = 0.01; y < 1.0; y += 0.05)
        for (double x = 0.01; x < 1.0; x += 0.05, ++count) {
            double v = noise.Fractal(x, y, 2, 4);
            sum += v, sumSquares += v * v;
        }
    double mean = sum / count;
    // Standard deviation over the 20 x 20 samples; constant noise would give about 0 and fail.
    EXPECT_GT(std::sqrt(sumSquares / count - mean * mean), 0.1);
    EXPECT_LT(std::abs(mean), 0.3);
}

} // namespace
