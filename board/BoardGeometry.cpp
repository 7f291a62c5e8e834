// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardGeometry.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Splits a widget into 8 x 8 squares in physical pixels and maps points back to squares. Painting
// and hit-testing share the same rounded edges i * Length / 8, so a length of 100 gives edges 0,
// 12, 25, 37 and so on, without gaps or overlaps. Change that rounding in SpanAt and SquareRect
// together.
constexpr int BoardSquares = 8;

// The column (or row counted from the top) whose span [i * Length / 8, (i + 1) * Length / 8)
// holds Pixel; -1 when none does.
int SpanAt(int Pixel, int Length) {
    if (Pixel < 0 || Pixel >= Length) return -1;
    for (int i = 0; i < BoardSquares; ++i)
        if (Pixel < (i + 1) * Length / BoardSquares) return i;
    return -1;
}

} // namespace

namespace BoardGeometry {

QRect SquareRect(QSize Size, int X, int Y) {
    const int w = Size.width(), h = Size.height();
    const int left = X * w / 8, right = (X + 1) * w / 8;
    const int top = (7 - Y) * h / 8, bottom = (8 - Y) * h / 8;
    return QRect(left, top, right - left, bottom - top);
}

qreal PixelRatio(const QWidget& Board) {
    return std::max<qreal>(1.0, Board.devicePixelRatioF());
}

QSize PaintSize(const QWidget& Board) {
    const qreal ratio = PixelRatio(Board);
    return QSize(qRound(Board.width() * ratio), qRound(Board.height() * ratio));
}

TPoint SquareAt(const QWidget& Board, QPointF Point) {
    const QSize size = PaintSize(Board);
    // Below 8 pixels some spans would be empty, leaving squares that no point can reach.
    if (size.width() < BoardSquares || size.height() < BoardSquares) return {-1, -1};
    const qreal ratio = PixelRatio(Board);
    // floor keeps -0.3 off the board as -1; a bare int cast would make it column 0.
    const int column = SpanAt(int(std::floor(Point.x() * ratio)), size.width());
    const int line = SpanAt(int(std::floor(Point.y() * ratio)), size.height());
    if (column < 0 || line < 0) return {-1, -1};
    return {column, 7 - line};
}

} // namespace BoardGeometry
