#include "Tiles.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Point of the board surface under one tile pixel. The dark tile covers u in [0, 1), the light
// tile u in [1, 2). (S, T) are the coordinates along the two board diagonals; a texture that
// repeats with period 1 in S and T continues without a seam from every tile into its four
// neighbours, because neighbouring squares always have the other colour.
struct TSurfacePoint {
    double U, V, S, T;
};

// Surface point of pixel (x, y) of a Size-pixel tile; Light selects the light tile.
TSurfacePoint PointOf(int x, int y, int Size, bool Light) {
    double u = (Light ? 1.0 : 0.0) + (x + 0.5) / Size;
    double v = (y + 0.5) / Size;
    return {u, v, (u + v) / 2, (u - v) / 2};
}

// Colour mixed from a to b by f in [0, 1].
QRgb Mix(QRgb a, QRgb b, double f) {
    f = std::clamp(f, 0.0, 1.0);
    auto Channel = [f](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * f)); };
    return qRgb(Channel(qRed(a), qRed(b)), Channel(qGreen(a), qGreen(b)),
                Channel(qBlue(a), qBlue(b)));
}

// Fills a tile pixel by pixel from Shade(point).
QImage Paint(int Size, bool Light, const std::function<QRgb(const TSurfacePoint&)>& Shade) {
    QImage Tile(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) Tile.setPixel(x, y, Shade(PointOf(x, y, Size, Light)));
    return Tile;
}

// Strength in [0, 1] of a vein that follows the zero line of a warped sine.
double Vein(double Phase, double Sharpness) {
    return std::pow(1.0 - std::abs(std::sin(Phase)), Sharpness);
}

// Marble colour at point P for the light or dark tile.
QRgb MarbleShade(const TPeriodicNoise& Noise, const TSurfacePoint& P, bool Light) {
    double Warp = Noise.Fractal(P.S, P.T, 1, 5);
    double Warp2 = Noise.Fractal(P.S + 0.5, P.T + 0.25, 2, 4);
    double Cloud = Noise.Fractal(P.S + 0.25, P.T + 0.5, 2, 4);
    double Main = Vein(TwoPi * (P.S + 2 * P.T) + 3.0 * Warp, 8.0);
    double Fine = 0.45 * Vein(TwoPi * (2 * P.S - P.T) + 4.0 * Warp2, 16.0);
    QRgb Base = Light ? qRgb(232, 246, 255) : qRgb(186, 224, 250);
    QRgb Mist = Light ? qRgb(196, 222, 245) : qRgb(140, 190, 232);
    QRgb VeinColour = Light ? qRgb(128, 160, 196) : qRgb(84, 128, 182);
    QRgb Colour = Mix(Base, Mist, 0.5 + 1.2 * Cloud);
    return Mix(Colour, VeinColour, std::max(Main, Fine));
}

// Wood colour at point P for the light or dark tile.
QRgb WoodShade(const TPeriodicNoise& Noise, const TSurfacePoint& P, bool Light) {
    double Warp = Noise.Fractal(P.S, P.T, 1, 3);
    double Ring = 4.0 * P.V + 0.6 * Warp;
    double Late = std::pow(0.5 + 0.5 * std::sin(TwoPi * Ring), 4.0);
    double Streak =
        Noise.Sample(P.U * 3, P.V * 48, 3, 48) + 0.5 * Noise.Sample(P.U * 6, P.V * 96, 6, 96);
    QRgb Early = Light ? qRgb(236, 156, 84) : qRgb(150, 82, 30);
    QRgb LateColour = Light ? qRgb(190, 108, 48) : qRgb(98, 48, 14);
    QRgb Colour = Mix(Early, LateColour, Late + 0.45 * Streak);
    return Colour;
}

// Tile pair shaded by Shade(point, light) and moved to the two target means.
TTilePair MakeTiles(int Size, QRgb DarkMean, QRgb LightMean,
                    const std::function<QRgb(const TSurfacePoint&, bool)>& Shade) {
    TTilePair Pair;
    Pair.Dark = Paint(Size, false, [&](const TSurfacePoint& P) { return Shade(P, false); });
    Pair.Light = Paint(Size, true, [&](const TSurfacePoint& P) { return Shade(P, true); });
    SetMeanColour(Pair.Dark, DarkMean);
    SetMeanColour(Pair.Light, LightMean);
    return Pair;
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
    for (int Pass = 0; Pass < 4; ++Pass) {
        QRgb Mean = MeanColour(Image);
        int dr = qRed(Target) - qRed(Mean), dg = qGreen(Target) - qGreen(Mean);
        int db = qBlue(Target) - qBlue(Mean);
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
    TPeriodicNoise Noise(1049);
    return MakeTiles(
        Size, qRgb(158, 207, 243), qRgb(201, 231, 252),
        [&](const TSurfacePoint& P, bool Light) { return MarbleShade(Noise, P, Light); });
}

TTilePair MakeWoodTiles(int Size) {
    TPeriodicNoise Noise(1812);
    return MakeTiles(
        Size, qRgb(133, 70, 24), qRgb(222, 140, 72),
        [&](const TSurfacePoint& P, bool Light) { return WoodShade(Noise, P, Light); });
}
