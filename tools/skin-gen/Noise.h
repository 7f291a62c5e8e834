// SPDX-License-Identifier: GPL-3.0-or-later
// Periodic gradient noise for seamless procedural textures.
#pragma once

#include <array>
#include <cstdint>

// Gradient noise on a square lattice that wraps, so every sample repeats with the lattice period.
class TPeriodicNoise {
  public:
    // Builds the gradient table from a fixed seed; equal seeds give equal noise everywhere.
    explicit TPeriodicNoise(std::uint32_t Seed);
    // Noise in about [-0.7, 0.7] at (X, Y) in lattice units, repeating every Period units.
    double Sample(double X, double Y, int Period) const { return Sample(X, Y, Period, Period); }
    // Noise at (X, Y) repeating every PeriodX units across and PeriodY units down.
    double Sample(double X, double Y, int PeriodX, int PeriodY) const;
    // Fractal sum of Octaves layers over the unit square, repeating with period 1 in X and Y.
    double Fractal(double X, double Y, int BasePeriod, int Octaves) const;

  private:
    std::array<std::uint8_t, 256> FPerm{};
    std::array<double, 256> FGradX{};
    std::array<double, 256> FGradY{};
    // Index of the gradient at lattice corner (Ix, Iy), both already wrapped.
    int Corner(int Ix, int Iy) const;
    // Dot product of the corner's gradient with the offset (Dx, Dy) from that corner.
    double Ramp(int Ix, int Iy, double Dx, double Dy) const;
};
