// SPDX-License-Identifier: GPL-3.0-or-later
// Colour arithmetic shared by the tile and piece painters.
#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

// Colour mixed from a to b by f, clamped to [0, 1]; each channel rounded.
inline QRgb Mix(QRgb a, QRgb b, double f) {
    f = std::clamp(f, 0.0, 1.0);
    auto Channel = [f](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * f)); };
    return qRgb(Channel(qRed(a), qRed(b)), Channel(qGreen(a), qGreen(b)),
                Channel(qBlue(a), qBlue(b)));
}
