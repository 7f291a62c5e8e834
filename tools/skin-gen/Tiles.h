// SPDX-License-Identifier: GPL-3.0-or-later
// Procedural tiles of the dark and light squares.
#pragma once

#include <QImage>

// The two square tiles of one skin, each Size x Size pixels.
struct TTilePair {
    QImage Dark;
    QImage Light;
};

// Blue-white veined marble; the veins run on from each tile into its neighbours on the board.
TTilePair MakeMarbleTiles(int Size);
// Wood grain, dark brown and light orange-brown; the grain runs on across the board.
TTilePair MakeWoodTiles(int Size);
// Shifts every channel of Image so that its mean becomes Target (clamped to 0..255).
void SetMeanColour(QImage& Image, QRgb Target);
// Mean colour of Image, each channel rounded.
QRgb MeanColour(const QImage& Image);
