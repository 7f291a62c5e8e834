// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board's squares lie on a widget: the tiling the board paints and hit-tests.
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include "ChessPosition.h"

class QWidget;

namespace BoardGeometry {

// Square (X, Y) of a board of the given size; row 0 at the bottom; the 64 squares tile it.
QRect SquareRect(QSize Size, int X, int Y);
// The screen pixels per widget pixel used to paint and hit-test Board; at least 1.
qreal PixelRatio(const QWidget& Board);
// Board's size in the pixels that are painted.
QSize PaintSize(const QWidget& Board);
// The square painted under Point (Board's coordinates), or (-1, -1) when the point is off
// the board or Board is too small to hold 8 x 8 squares.
TPoint SquareAt(const QWidget& Board, QPointF Point);

} // namespace BoardGeometry
