// SPDX-License-Identifier: GPL-3.0-or-later
// The tiles' noise must repeat exactly with its period, or the board shows seams.

#include "Noise.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks that Sample repeats after the two periods passed to it and that Fractal repeats after 1
// along both axes. For each of them one test compares points whole periods apart, and another
// compares points just either side of the seam, where a jump would show. A constant would pass all
// of these, so the last test demands real spread.
struct TPeriodCase {
    int PeriodX, PeriodY;
};

// Names a case by its periods in test output.
void PrintTo(const TPeriodCase& Case, std::ostream* Out) {
    *Out << Case.PeriodX << " x " << Case.PeriodY;
}

class PeriodicNoise : public testing::TestWithParam<TPeriodCase> {};

TEST_P(PeriodicNoise, RepeatsAfterOnePeriodAcrossAndDown) {
    TPeriodicNoise Noise(7);
    auto [px, py] = GetParam();
    // Starting below zero covers negative coordinates too, where the % of C++ leaves a negative
    // remainder.
    for (double y = -2.3; y < 3.0; y += 0.37)
        for (double x = -2.9; x < 3.0; x += 0.41) {
            double Here = Noise.Sample(x, y, px, py);
            EXPECT_NEAR(Noise.Sample(x + px, y, px, py), Here, 1e-9) << x << "," << y;
            EXPECT_NEAR(Noise.Sample(x, y + py, px, py), Here, 1e-9) << x << "," << y;
            // Several periods at once, in opposite directions: for 5 x 7 this moves by -10 and
            // +21.
            EXPECT_NEAR(Noise.Sample(x - 2 * px, y + 3 * py, px, py), Here, 1e-9);
        }
}

TEST_P(PeriodicNoise, JoinsWithoutAStepWhereOnePeriodMeetsTheNext) {
    TPeriodicNoise Noise(7);
    auto [px, py] = GetParam();
    const double Tiny = 1e-7;
    for (double t = 0.02; t < 1.0; t += 0.06) {
        double x = t * px, y = t * py;
        // Tiny is equivalent to px + Tiny, so the points lie 2e-7 apart and the tolerance of 1e-5
        // allows a mean slope of 50 between them.
        EXPECT_NEAR(Noise.Sample(px - Tiny, y, px, py), Noise.Sample(Tiny, y, px, py), 1e-5);
        EXPECT_NEAR(Noise.Sample(x, py - Tiny, px, py), Noise.Sample(x, Tiny, px, py), 1e-5);
    }
}

// The unequal pairs would expose periods applied to the wrong axis.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodicNoise,
                         testing::Values(TPeriodCase{1, 1}, TPeriodCase{2, 2}, TPeriodCase{3, 48},
                                         TPeriodCase{5, 7}, TPeriodCase{6, 96}));

TEST(PeriodicNoiseFractal, RepeatsOnTheUnitSquare) {
    TPeriodicNoise Noise(1812);
    for (double y = 0.03; y < 1.0; y += 0.11)
        for (double x = 0.05; x < 1.0; x += 0.13) {
            double Here = Noise.Fractal(x, y, 2, 5);
            EXPECT_NEAR(Noise.Fractal(x + 1, y, 2, 5), Here, 1e-9);
            EXPECT_NEAR(Noise.Fractal(x, y - 1, 2, 5), Here, 1e-9);
        }
}

TEST(PeriodicNoiseFractal, JoinsWithoutAStepAtTheSquaresEdges) {
    TPeriodicNoise Noise(1812);
    const double Tiny = 1e-8;
    for (double t = 0.01; t < 1.0; t += 0.07) {
        EXPECT_NEAR(Noise.Fractal(1 - Tiny, t, 2, 5), Noise.Fractal(Tiny, t, 2, 5), 1e-5);
        EXPECT_NEAR(Noise.Fractal(t, 1 - Tiny, 2, 5), Noise.Fractal(t, Tiny, 2, 5), 1e-5);
    }
}

TEST(PeriodicNoiseFractal, VariesAcrossTheSquare) {
    TPeriodicNoise Noise(7);
    double Sum = 0, SumSquares = 0;
    int Count = 0;
    for (double y = 0.01; y < 1.0; y += 0.05)
        for (double x = 0.01; x < 1.0; x += 0.05, ++Count) {
            double v = Noise.Fractal(x, y, 2, 4);
            Sum += v, SumSquares += v * v;
        }
    double Mean = Sum / Count;
    // Standard deviation over 20 x 20 samples: the root of the mean square less the squared mean.
    EXPECT_GT(std::sqrt(SumSquares / Count - Mean * Mean), 0.1);
    EXPECT_LT(std::abs(Mean), 0.3);
}

} // namespace
