#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Fills Area with four squares of the board, the dark ones at top right and bottom left.
void DrawSquares(QPainter& Painter, const QRectF& Area, const TTilePair& Tiles) {
    double Half = Area.width() / 2;
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 2; ++Column) {
            QRectF Square(Area.left() + Column * Half, Area.top() + Row * Half, Half, Half);
            Painter.drawImage(Square, (Row + Column) % 2 ? Tiles.Dark : Tiles.Light);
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
    int Inset = std::max(1, Size / 16);
    Painter.drawImage(Inset, Inset, Artist.DrawSmooth(5, true, Size - 2 * Inset));
    return Icon;
}
