// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Fills Area with four squares of the board, the dark ones at top right and bottom left; a
// small icon gets plain squares, since the veins would only blur into noise.
void DrawSquares(QPainter& Painter, const QRectF& Area, const TTilePair& Tiles) {
    double Half = Area.width() / 2;
    bool Plain = Area.width() < 24;
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 2; ++Column) {
            QRectF Square(Area.left() + Column * Half, Area.top() + Row * Half, Half, Half);
            const QImage& Tile = (Row + Column) % 2 ? Tiles.Dark : Tiles.Light;
            if (Plain)
                Painter.fillRect(Square, QColor(MeanColour(Tile)));
            else
                Painter.drawImage(Square, Tile);
        }
}

} // namespace

QImage MakeIcon(int Size, const TPieceArtist& Artist, const TTilePair& Tiles) {
    QImage Icon(Size, Size, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    QPainter Painter(&Icon);
    Painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    double Pen = std::max(1.0, Size / 24.0);
    QRectF Area(Pen / 2, Pen / 2, Size - Pen, Size - Pen);
    QPainterPath Frame;
    Frame.addRoundedRect(Area, Size / 8.0, Size / 8.0);
    Painter.setClipPath(Frame);
    DrawSquares(Painter, Area, Tiles);
    Painter.setClipping(false);
    Painter.setPen(QPen(QColor(28, 56, 96), Pen));
    Painter.drawPath(Frame);
    int Inset = Size / 16;
    Painter.drawImage(Inset, Inset, Artist.DrawSmooth(5, true, Size - 2 * Inset));
    return Icon;
}
