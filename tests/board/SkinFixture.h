// SPDX-License-Identifier: GPL-3.0-or-later
// Skin pictures made by the tests, with colours that tell every part apart.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

namespace SkinFixture {

// The background of piece cell (column, row), by the parity of column + row.
inline QRgb Background(int Column, int Row) {
    return (Column + Row) % 2 == 0 ? qRgb(121, 173, 225) : qRgb(204, 51, 255);
}

// The colour of piece I (row * 6 + column); blue 40 marks a piece.
inline QRgb Mark(int I) {
    return qRgb(20 + 10 * I, 200 - 10 * I, 40);
}

// A tile pixel: red and green give the position in the tile, blue 200 light, 100 dark.
inline QRgb Tile(int X, int Y, bool Light) {
    return qRgb(X, Y, Light ? 200 : 100);
}

// The colour of the unused strip right of the grid and line below it.
inline QRgb Leftover() {
    return qRgb(250, 250, 0);
}

// A 7 x 2 picture of Cell-pixel cells plus a 3-pixel strip and a 1-pixel line that are
// never used. Each piece cell is its mark except a 4 x 4 block of background at the
// bottom left; tiles encode their pixel positions.
inline QImage Picture(int Cell) {
    QImage image(7 * Cell + 3, 2 * Cell + 1, QImage::Format_RGB888);
    image.fill(QColor(Leftover()));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int left = column * Cell, top = row * Cell;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x) {
                    const bool key = x < 4 && y >= Cell - 4;
                    image.setPixel(left + x, top + y,
                                   key ? Background(column, row) : Mark(row * 6 + column));
                }
        }
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
                image.setPixel(6 * Cell + x, row * Cell + y, Tile(x, y, row == 1));
    }
    return image;
}

} // namespace SkinFixture
