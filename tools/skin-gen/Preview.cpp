// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preview.h"

#include <QPainter>
#include <array>

namespace {

// Per-channel sum of each colour divided by four, as the board averages pixels.
QRgb Average(QRgb A, QRgb B, QRgb C, QRgb D) {
    auto quarter = [](QRgb V) { return (V >> 2) & 0x3F3F3F; };
    return 0xFF000000 | (quarter(A) + quarter(B) + quarter(C) + quarter(D));
}

// Image of half the size, each pixel the average of a 2 x 2 block.
QImage Halve(const QImage& Source) {
    QImage half(Source.width() / 2, Source.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            half.setPixel(x, y,
                          Average(Source.pixel(2 * x, 2 * y), Source.pixel(2 * x, 2 * y + 1),
                                  Source.pixel(2 * x + 1, 2 * y + 1),
                                  Source.pixel(2 * x + 1, 2 * y)));
    return half;
}

// Draws Image at (Left, Top) leaving out the colour of its bottom-left pixel.
void DrawKeyed(QImage& Target, const QImage& Image, int Left, int Top) {
    QRgb key = Image.pixel(0, Image.height() - 1);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != key && Target.rect().contains(Left + x, Top + y))
                Target.setPixel(Left + x, Top + y, Image.pixel(x, y));
}

// Piece codes of the starting rows, from the a-file: rook, knight, bishop, queen, king, ...
constexpr std::array<int, 8> BackRow = {2, 3, 4, 5, 6, 4, 3, 2};

// Piece code (1..6) and colour on board square (X, Y) of a starting position, or 0.
int PieceAt(int X, int Y, bool& White) {
    White = Y < 2;
    if (Y == 1 || Y == 6) return 1;
    if (Y == 0 || Y == 7) return BackRow[X];
    return 0;
}

// Rectangle of board square (X, Y) on a Width x Height board, row 0 at the bottom.
QRect SquareRect(int X, int Y, int Width, int Height) {
    QPoint topLeft(X * Width / 8, (7 - Y) * Height / 8);
    QPoint bottomRight((X + 1) * Width / 8, (8 - Y) * Height / 8);
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// Tile of the light or dark squares drawn into Target: its top-left part 1:1 where Target is
// smaller than the tile, stretched where it is larger.
void DrawTile(QPainter& Painter, const QImage& Skin, const QRect& Target, bool Light) {
    int cell = Skin.width() / 7;
    QRect source(6 * cell, Light ? cell : 0, std::min(cell, Target.width()),
                 std::min(cell, Target.height()));
    Painter.drawImage(Target, Skin, source);
}

// The largest of the three piece images that fits Target (the smallest if none fits), drawn
// centred and keyed.
void DrawPiece(QImage& Board, const std::array<QImage, 3>& Sizes, const QRect& Target) {
    const QImage* image = &Sizes[2];
    for (int i = 1; i >= 0; --i)
        if (Sizes[i].width() <= Target.width() && Sizes[i].height() <= Target.height())
            image = &Sizes[i];
    DrawKeyed(Board, *image, Target.left() + (Target.width() - image->width()) / 2,
              Target.top() + (Target.height() - image->height()) / 2);
}

// The starting position on a Width x Height board, drawn as the board control draws it.
QImage Board(const QImage& Skin, int Width, int Height) {
    int cell = Skin.width() / 7;
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            DrawTile(painter, Skin, SquareRect(x, y, Width, Height), (x + y) % 2);
    painter.end();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool white = false;
            int code = PieceAt(x, y, white);
            if (code == 0) continue;
            QImage full = Skin.copy((code - 1) * cell, (white ? 1 : 0) * cell, cell, cell);
            QImage half = Halve(full);
            DrawPiece(image, {full, half, Halve(half)}, SquareRect(x, y, Width, Height));
        }
    return image;
}

} // namespace

QImage MakePreview(const QImage& Skin) {
    int cell = Skin.width() / 7;
    // Full-size squares, the main window's first board (361 x 325) and quarter-size squares.
    QImage full = Board(Skin, 8 * cell, 8 * cell), start = Board(Skin, 361, 325);
    QImage quarter = Board(Skin, 2 * cell, 2 * cell);
    QImage preview(full.width() + start.width() + 8, full.height() + Skin.height() + 8,
                   QImage::Format_RGB32);
    preview.fill(qRgb(64, 64, 64));
    QPainter painter(&preview);
    painter.drawImage(0, 0, full);
    painter.drawImage(full.width() + 8, 0, start);
    painter.drawImage(full.width() + 8, start.height() + 8, quarter);
    painter.drawImage(0, full.height() + 8, Skin);
    return preview;
}
