// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tiles.h"

#include "Colour.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Point of the board surface under one tile pixel. The dark tile covers u in [0, 1), the light
// tile u in [1, 2). (S, T) are the coordinates along the two board diagonals; a texture that
// repeats with period 1 in S and T continues without a seam from every tile into its four
// neighbours, because neighbouring squares always have the other colour.
struct TSurfacePoint {
    double U, V, S, T;
};

// Surface point at (X, Y), in pixels, of a Size-pixel tile; Light selects the light tile.
TSurfacePoint PointOf(double X, double Y, int Size, bool Light) {
    double u = (Light ? 1.0 : 0.0) + X / Size;
    double v = Y / Size;
    return {u, v, (u + v) / 2, (u - v) / 2};
}

// Samples per pixel along each axis; thin veins stay smooth instead of breaking into dots.
constexpr int Samples = 4;

// Mean of Shade over a grid of sample points inside pixel (X, Y).
QRgb SamplePixel(int X, int Y, int Size, bool Light,
                 const std::function<QRgb(const TSurfacePoint&)>& Shade) {
    int r = 0, g = 0, b = 0;
    for (int j = 0; j < Samples; ++j)
        for (int i = 0; i < Samples; ++i) {
            double px = X + (i + 0.5) / Samples, py = Y + (j + 0.5) / Samples;
            QRgb c = Shade(PointOf(px, py, Size, Light));
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    int n = Samples * Samples;
    return qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
}

// Fills a tile pixel by pixel from Shade(point).
QImage Paint(int Size, bool Light, const std::function<QRgb(const TSurfacePoint&)>& Shade) {
    QImage tile(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) tile.setPixel(x, y, SamplePixel(x, y, Size, Light, Shade));
    return tile;
}

// A ridge of height 1 along the zero lines of Value, falling off faster for larger Sharpness.
double Ridge(double Value, double Sharpness) {
    return std::pow(std::max(0.0, 1.0 - std::abs(Value)), Sharpness);
}

// Marble colour at point P for the light or dark tile: a clouded ground crossed by a network
// of veins (the zero lines of warped noise) and finer, fainter ones.
QRgb MarbleShade(const TPeriodicNoise& Noise, const TSurfacePoint& P, bool Light) {
    double ws = 0.22 * Noise.Fractal(P.S + 0.31, P.T + 0.17, 2, 3);
    double wt = 0.22 * Noise.Fractal(P.S + 0.73, P.T + 0.59, 2, 3);
    double cloud = Noise.Fractal(P.S + 0.25, P.T + 0.5, 2, 5);
    double main = Ridge(Noise.Fractal(P.S + ws, P.T + wt, 1, 5), 40.0);
    double fine = 0.5 * Ridge(Noise.Fractal(P.S + 0.5 + ws, P.T + 0.5 + wt, 3, 4), 60.0);
    QRgb base = Light ? qRgb(236, 248, 255) : qRgb(184, 222, 250);
    QRgb mist = Light ? qRgb(194, 222, 246) : qRgb(134, 186, 232);
    QRgb veinColour = Light ? qRgb(120, 154, 194) : qRgb(72, 118, 176);
    QRgb colour = Mix(base, mist, 0.45 + 1.1 * cloud);
    return Mix(colour, veinColour, std::max(main, fine));
}

// Wood colour at point P for the light or dark tile: growth rings of uneven strength, each
// darkening slowly towards a narrow dark line, with fine fibres along the grain.
QRgb WoodShade(const TPeriodicNoise& Noise, const TSurfacePoint& P, bool Light) {
    double ring = 5.0 * P.V + 0.9 * Noise.Fractal(P.S, P.T, 1, 2) +
                  0.06 * Noise.Fractal(P.S + 0.5, P.T + 0.5, 4, 3);
    double f = ring - std::floor(ring);
    double line = std::exp(-std::pow((f - 0.86) / 0.07, 2.0));
    double strength = 0.75 + 0.8 * Noise.Fractal(P.S + 0.5, P.T, 2, 2);
    double late = strength * (0.35 * f * f + 0.65 * line);
    double fibre = 0.6 * Noise.Sample(P.U * 2, P.V * 60, 2, 60) +
                   0.4 * Noise.Sample(P.U * 4, P.V * 120, 4, 120);
    double cloud = Noise.Fractal(P.S + 0.5, P.T + 0.5, 2, 3);
    QRgb early = Light ? qRgb(236, 156, 84) : qRgb(150, 82, 30);
    QRgb lateColour = Light ? qRgb(176, 96, 40) : qRgb(84, 40, 10);
    return Mix(early, lateColour, late + 0.3 * fibre + 0.2 * cloud + 0.1);
}

// Tile pair shaded by Shade(point, light) and moved to the two target means.
TTilePair MakeTiles(int Size, QRgb DarkMean, QRgb LightMean,
                    const std::function<QRgb(const TSurfacePoint&, bool)>& Shade) {
    TTilePair pair;
    pair.Dark = Paint(Size, false, [&](const TSurfacePoint& P) { return Shade(P, false); });
    pair.Light = Paint(Size, true, [&](const TSurfacePoint& P) { return Shade(P, true); });
    SetMeanColour(pair.Dark, DarkMean);
    SetMeanColour(pair.Light, LightMean);
    return pair;
}

} // namespace

QRgb MeanColour(const QImage& Image) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            QRgb c = Image.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    double n = static_cast<double>(Image.width()) * Image.height();
    return qRgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                static_cast<int>(std::lround(b / n)));
}

void SetMeanColour(QImage& Image, QRgb Target) {
    for (int pass = 0; pass < 4; ++pass) {
        QRgb mean = MeanColour(Image);
        int dr = qRed(Target) - qRed(mean), dg = qGreen(Target) - qGreen(mean);
        int db = qBlue(Target) - qBlue(mean);
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                QRgb c = Image.pixel(x, y);
                Image.setPixel(x, y,
                               qRgb(std::clamp(qRed(c) + dr, 0, 255),
                                    std::clamp(qGreen(c) + dg, 0, 255),
                                    std::clamp(qBlue(c) + db, 0, 255)));
            }
    }
}

TTilePair MakeMarbleTiles(int Size) {
    TPeriodicNoise noise(7);
    return MakeTiles(
        Size, qRgb(158, 207, 243), qRgb(201, 231, 252),
        [&](const TSurfacePoint& P, bool Light) { return MarbleShade(noise, P, Light); });
}

TTilePair MakeWoodTiles(int Size) {
    TPeriodicNoise noise(1812);
    return MakeTiles(
        Size, qRgb(133, 70, 24), qRgb(222, 140, 72),
        [&](const TSurfacePoint& P, bool Light) { return WoodShade(noise, P, Light); });
}
