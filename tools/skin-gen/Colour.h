// SPDX-License-Identifier: GPL-3.0-or-later
// Colour arithmetic shared by the tile and piece painters.
#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

// Colour mixed from A to B by F, clamped to [0, 1]; each channel rounded.
inline QRgb Mix(QRgb A, QRgb B, double F) {
    F = std::clamp(F, 0.0, 1.0);
    auto channel = [F](int P, int Q) { return static_cast<int>(std::lround(P + (Q - P) * F)); };
    return qRgb(channel(qRed(A), qRed(B)), channel(qGreen(A), qGreen(B)),
                channel(qBlue(A), qBlue(B)));
}
