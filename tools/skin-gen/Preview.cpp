// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preview.h"

#include <QPainter>
#include <array>

namespace {

// Per-channel sum of each colour divided by four, as the board averages pixels.
QRgb Average(QRgb a, QRgb b, QRgb c, QRgb d) {
    auto Quarter = [](QRgb v) { return (v >> 2) & 0x3F3F3F; };
    return 0xFF000000 | (Quarter(a) + Quarter(b) + Quarter(c) + Quarter(d));
}

// Image of half the size, each pixel the average of a 2 x 2 block.
QImage Halve(const QImage& Source) {
    QImage Half(Source.width() / 2, Source.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < Half.height(); ++y)
        for (int x = 0; x < Half.width(); ++x)
            Half.setPixel(x, y,
                          Average(Source.pixel(2 * x, 2 * y), Source.pixel(2 * x, 2 * y + 1),
                                  Source.pixel(2 * x + 1, 2 * y + 1),
                                  Source.pixel(2 * x + 1, 2 * y)));
    return Half;
}

// Draws Image at (Left, Top) leaving out the colour of its bottom-left pixel.
void DrawKeyed(QImage& Target, const QImage& Image, int Left, int Top) {
    QRgb Key = Image.pixel(0, Image.height() - 1);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixel(x, y) != Key && Target.rect().contains(Left + x, Top + y))
                Target.setPixel(Left + x, Top + y, Image.pixel(x, y));
}

// Piece codes of the starting rows, from the a-file: rook, knight, bishop, queen, king, ...
constexpr std::array<int, 8> BackRow = {2, 3, 4, 5, 6, 4, 3, 2};

// Piece code (1..6) and colour on board square (x, y) of a starting position, or 0.
int PieceAt(int x, int y, bool& White) {
    White = y < 2;
    if (y == 1 || y == 6) return 1;
    if (y == 0 || y == 7) return BackRow[x];
    return 0;
}

// Rectangle of board square (x, y) on a Width x Height board, row 0 at the bottom.
QRect SquareRect(int x, int y, int Width, int Height) {
    QPoint TopLeft(x * Width / 8, (7 - y) * Height / 8);
    QPoint BottomRight((x + 1) * Width / 8, (8 - y) * Height / 8);
    return QRect(TopLeft, BottomRight - QPoint(1, 1));
}

// Tile of the light or dark squares drawn into Target: its top-left part 1:1 where Target is
// smaller than the tile, stretched where it is larger.
void DrawTile(QPainter& Painter, const QImage& Skin, const QRect& Target, bool Light) {
    int Cell = Skin.width() / 7;
    QRect Source(6 * Cell, Light ? Cell : 0, std::min(Cell, Target.width()),
                 std::min(Cell, Target.height()));
    Painter.drawImage(Target, Skin, Source);
}

// The largest of the three piece images that fits Target (the smallest if none fits), drawn
// centred and keyed.
void DrawPiece(QImage& Board, const std::array<QImage, 3>& Sizes, const QRect& Target) {
    const QImage* Image = &Sizes[2];
    for (int i = 1; i >= 0; --i)
        if (Sizes[i].width() <= Target.width() && Sizes[i].height() <= Target.height())
            Image = &Sizes[i];
    DrawKeyed(Board, *Image, Target.left() + (Target.width() - Image->width()) / 2,
              Target.top() + (Target.height() - Image->height()) / 2);
}

// The starting position on a Width x Height board, drawn as the board control draws it.
QImage Board(const QImage& Skin, int Width, int Height) {
    int Cell = Skin.width() / 7;
    QImage Image(Width, Height, QImage::Format_RGB32);
    QPainter Painter(&Image);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            DrawTile(Painter, Skin, SquareRect(x, y, Width, Height), (x + y) % 2);
    Painter.end();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool White = false;
            int Code = PieceAt(x, y, White);
            if (Code == 0) continue;
            QImage Full = Skin.copy((Code - 1) * Cell, (White ? 1 : 0) * Cell, Cell, Cell);
            QImage Half = Halve(Full);
            DrawPiece(Image, {Full, Half, Halve(Half)}, SquareRect(x, y, Width, Height));
        }
    return Image;
}

} // namespace

QImage MakePreview(const QImage& Skin) {
    int Cell = Skin.width() / 7;
    // Full-size squares, the main window's first board (361 x 325) and quarter-size squares.
    QImage Full = Board(Skin, 8 * Cell, 8 * Cell), Start = Board(Skin, 361, 325);
    QImage Quarter = Board(Skin, 2 * Cell, 2 * Cell);
    QImage Preview(Full.width() + Start.width() + 8, Full.height() + Skin.height() + 8,
                   QImage::Format_RGB32);
    Preview.fill(qRgb(64, 64, 64));
    QPainter Painter(&Preview);
    Painter.drawImage(0, 0, Full);
    Painter.drawImage(Full.width() + 8, 0, Start);
    Painter.drawImage(Full.width() + 8, Start.height() + 8, Quarter);
    Painter.drawImage(0, Full.height() + 8, Skin);
    return Preview;
}
