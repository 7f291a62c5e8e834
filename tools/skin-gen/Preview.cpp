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

// Board of 8 x 8 squares of Square pixels, tiles cropped or stretched and pieces keyed.
QImage Board(const QImage& Skin, int Square, int Level) {
    int Cell = Skin.width() / 7;
    QImage Image(8 * Square, 8 * Square, QImage::Format_RGB32);
    QPainter Painter(&Image);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            QRect Target(x * Square, (7 - y) * Square, Square, Square);
            int Row = (x + y) % 2 ? 1 : 0;
            int Side = std::min(Square, Cell);
            Painter.drawImage(Target, Skin, QRect(6 * Cell, Row * Cell, Side, Side));
        }
    Painter.end();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool White = false;
            int Code = PieceAt(x, y, White);
            if (Code == 0) continue;
            QImage Piece = Skin.copy((Code - 1) * Cell, (White ? 1 : 0) * Cell, Cell, Cell);
            for (int i = 0; i < Level; ++i) Piece = Halve(Piece);
            int Offset = (Square - Piece.width()) / 2;
            DrawKeyed(Image, Piece, x * Square + Offset, (7 - y) * Square + Offset);
        }
    return Image;
}

} // namespace

QImage MakePreview(const QImage& Skin) {
    int Cell = Skin.width() / 7;
    QImage Full = Board(Skin, Cell, 0), Half = Board(Skin, Cell / 2, 1);
    QImage Quarter = Board(Skin, Cell / 4, 2);
    QImage Preview(Full.width() + Half.width() + 8, Full.height() + Skin.height() + 8,
                   QImage::Format_RGB32);
    Preview.fill(qRgb(64, 64, 64));
    QPainter Painter(&Preview);
    Painter.drawImage(0, 0, Full);
    Painter.drawImage(Full.width() + 8, 0, Half);
    Painter.drawImage(Full.width() + 8, Half.height() + 8, Quarter);
    Painter.drawImage(0, Full.height() + 8, Skin);
    return Preview;
}
