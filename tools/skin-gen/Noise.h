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
    // Noise in about [-0.7, 0.7] at (x, y) in lattice units, repeating every Period units.
    double Sample(double x, double y, int Period) const { return Sample(x, y, Period, Period); }
    // Noise at (x, y) repeating every PeriodX units across and PeriodY units down.
    double Sample(double x, double y, int PeriodX, int PeriodY) const;
    // Fractal sum of Octaves layers over the unit square, repeating with period 1 in x and y.
    double Fractal(double x, double y, int BasePeriod, int Octaves) const;

  private:
    std::array<std::uint8_t, 256> Perm{};
    std::array<double, 256> GradX{};
    std::array<double, 256> GradY{};
    // Index of the gradient at lattice corner (ix, iy), both already wrapped.
    int Corner(int ix, int iy) const;
    // Dot product of the corner's gradient with the offset (dx, dy) from that corner.
    double Ramp(int ix, int iy, double dx, double dy) const;
};
