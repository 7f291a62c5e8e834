// SPDX-License-Identifier: GPL-3.0-or-later
#include "Noise.h"

#include <cmath>
#include <numbers>
#include <random>
#include <utility>

TPeriodicNoise::TPeriodicNoise(std::uint32_t Seed) {
    std::mt19937 Rng(Seed);
    for (int i = 0; i < 256; ++i) {
        // Uses raw generator output, whose sequence the C++ standard fixes, rather than a library
        // distribution, whose results may differ between implementations.
        double Angle = 2.0 * std::numbers::pi * (Rng() % 65536) / 65536.0;
        GradX[i] = std::cos(Angle);
        GradY[i] = std::sin(Angle);
        Perm[i] = static_cast<std::uint8_t>(i);
    }
    // Fisher-Yates shuffle: swapping keeps each value 0 to 255 in Perm exactly once.
    for (int i = 255; i > 0; --i) std::swap(Perm[i], Perm[Rng() % (i + 1)]);
}

int TPeriodicNoise::Corner(int ix, int iy) const {
    return Perm[(Perm[ix & 255] + iy) & 255];
}

double TPeriodicNoise::Ramp(int ix, int iy, double dx, double dy) const {
    int g = Corner(ix, iy);
    return GradX[g] * dx + GradY[g] * dy;
}

// Quintic ease curve 6t^5 - 15t^4 + 10t^3.
static double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// v wrapped into [0, Period).
static int Wrap(double v, int Period) {
    // The remainder keeps the sign of v, hence the added Period: -1 with period 4 gives -1 + 4 =
    // 3.
    return ((static_cast<int>(v) % Period) + Period) % Period;
}

double TPeriodicNoise::Sample(double x, double y, int PeriodX, int PeriodY) const {
    double fx = std::floor(x), fy = std::floor(y);
    double dx = x - fx, dy = y - fy;
    int x0 = Wrap(fx, PeriodX), y0 = Wrap(fy, PeriodY);
    // The far corner wraps too: with period 4, cell 3 borders corner 0, which makes opposite edges
    // meet without a seam.
    int x1 = (x0 + 1) % PeriodX, y1 = (y0 + 1) % PeriodY;
    double a = Ramp(x0, y0, dx, dy), b = Ramp(x1, y0, dx - 1, dy);
    double c = Ramp(x0, y1, dx, dy - 1), d = Ramp(x1, y1, dx - 1, dy - 1);
    double u = Fade(dx), v = Fade(dy);
    // Blends the upper and lower corner pairs by u, then the two results by v.
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

double TPeriodicNoise::Fractal(double x, double y, int BasePeriod, int Octaves) const {
    double Sum = 0, Amp = 1;
    int Period = BasePeriod;
    // Frequency and period double together, so each octave still repeats at x = 1: with period 4,
    // x = 1 samples 4, which wraps to 0.
    for (int i = 0; i < Octaves; ++i, Period *= 2, Amp *= 0.5)
        Sum += Amp * Sample(x * Period, y * Period, Period);
    return Sum;
}
