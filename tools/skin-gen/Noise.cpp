// SPDX-License-Identifier: GPL-3.0-or-later
#include "Noise.h"

#include <cmath>
#include <numbers>
#include <random>
#include <utility>

TPeriodicNoise::TPeriodicNoise(std::uint32_t Seed) {
    // The draw order, 256 angles and then the shuffle, is part of the result: changing it alters
    // the noise for every seed.
    std::mt19937 rng(Seed);
    for (int i = 0; i < 256; ++i) {
        double angle = 2.0 * std::numbers::pi * (rng() % 65536) / 65536.0;
        FGradX[i] = std::cos(angle);
        FGradY[i] = std::sin(angle);
        FPerm[i] = static_cast<std::uint8_t>(i);
    }
    // Swapping downwards keeps FPerm a permutation of 0 to 255.
    for (int i = 255; i > 0; --i) std::swap(FPerm[i], FPerm[rng() % (i + 1)]);
}

int TPeriodicNoise::Corner(int Ix, int Iy) const {
    return FPerm[(FPerm[Ix & 255] + Iy) & 255];
}

double TPeriodicNoise::Ramp(int Ix, int Iy, double Dx, double Dy) const {
    int g = Corner(Ix, Iy);
    return FGradX[g] * Dx + FGradY[g] * Dy;
}

// Quintic ease curve 6t^5 - 15t^4 + 10t^3.
static double Fade(double T) {
    // Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
    return T * T * T * (T * (T * 6 - 15) + 10);
}

// V wrapped into [0, Period).
static int Wrap(double V, int Period) {
    // C++ remainders keep the dividend's sign, hence the added Period: -1 with period 4 gives (-1
    // + 4) % 4 = 3.
    return ((static_cast<int>(V) % Period) + Period) % Period;
}

double TPeriodicNoise::Sample(double X, double Y, int PeriodX, int PeriodY) const {
    double fx = std::floor(X), fy = std::floor(Y);
    double dx = X - fx, dy = Y - fy;
    int x0 = Wrap(fx, PeriodX), y0 = Wrap(fy, PeriodY);
    // The last column's right neighbour is column 0, which closes the seam: with PeriodX 4, X =
    // 3.5 blends corners 3 and 0.
    int x1 = (x0 + 1) % PeriodX, y1 = (y0 + 1) % PeriodY;
    double a = Ramp(x0, y0, dx, dy), b = Ramp(x1, y0, dx - 1, dy);
    double c = Ramp(x0, y1, dx, dy - 1), d = Ramp(x1, y1, dx - 1, dy - 1);
    double u = Fade(dx), v = Fade(dy);
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

double TPeriodicNoise::Fractal(double X, double Y, int BasePeriod, int Octaves) const {
    double sum = 0, amp = 1;
    int period = BasePeriod;
    // Period doubles with frequency, so each octave still tiles the unit square: BasePeriod 4
    // gives 4, 8, 16 weighted 1, 0.5, 0.25.
    for (int i = 0; i < Octaves; ++i, period *= 2, amp *= 0.5)
        sum += amp * Sample(X * period, Y * period, period);
    return sum;
}
