// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Fills Area with four squares of the board, the dark ones at top right and bottom left; a
// small icon gets plain squares, since the veins would only blur into noise.
void DrawSquares(QPainter& Painter, const QRectF& Area, const TTilePair& Tiles) {
    double half = Area.width() / 2;
    bool plain = Area.width() < 24;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            QRectF square(Area.left() + column * half, Area.top() + row * half, half, half);
            const QImage& tile = (row + column) % 2 ? Tiles.Dark : Tiles.Light;
            if (plain)
                Painter.fillRect(square, QColor(MeanColour(tile)));
            else
                Painter.drawImage(square, tile);
        }
}

} // namespace

QImage MakeIcon(int Size, const TPieceArtist& Artist, const TTilePair& Tiles) {
    QImage icon(Size, Size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    double pen = std::max(1.0, Size / 24.0);
    QRectF area(pen / 2, pen / 2, Size - pen, Size - pen);
    QPainterPath frame;
    frame.addRoundedRect(area, Size / 8.0, Size / 8.0);
    painter.setClipPath(frame);
    DrawSquares(painter, area, Tiles);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(28, 56, 96), pen));
    painter.drawPath(frame);
    int inset = Size / 16;
    painter.drawImage(inset, inset, Artist.DrawSmooth(5, true, Size - 2 * inset));
    return icon;
}
