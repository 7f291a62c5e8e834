// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdlib>

#include <QFile>
#include <QPainter>
#include <QtTest>

#include "BoardSkin.h"
#include "SkinFixture.h"

namespace {

// Stands for "not drawn", so no colour that a test expects to find drawn may equal it.
const QRgb Canvas = qRgb(0, 255, 0);

// The bounding box of the pixels that differ from Canvas.
QRect DrawnBox(const QImage& Image) {
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. If nothing was
    // drawn it stays null, which callers test with isNull. Gaps inside the box go unnoticed: it
    // tells the outer edges and no more.
    QRect box;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != (Canvas & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

QImage BlankCanvas() {
    // An opaque format, so a half-transparent piece pixel shows up as a blend with the green. The
    // fill is needed because a new QImage holds undefined pixels.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Canvas);
    return image;
}

// A W x H image of Format whose pixels, line by line, are Pixels (as Format takes them:
// premultiplied for a premultiplied format).
QImage Picture(int W, int H, const QList<QRgb>& Pixels,
               QImage::Format Format = QImage::Format_ARGB32) {
    QImage image(W, H, Format);
    // Index i lands in column i % W of line i / W: with W = 5, pixel 7 goes to (2, 1). The list
    // must hold exactly W * H values, since a shorter one leaves undefined pixels.
    for (int i = 0; i < Pixels.size(); ++i) image.setPixel(i % W, i / W, Pixels[i]);
    return image;
}

// Drops the alpha byte, so that colours from images with and without transparency can be compared.
QRgb Rgb(QRgb Pixel) {
    return Pixel & 0xFFFFFF;
}

} // namespace

// Most tests feed a generated picture to UsePicture and then look at the cut images directly or
// paint them on a green canvas. The last test loads the embedded skins by name. Pieces are
// numbered 0 to 11, black first and white from 6.
class BoardSkinTest : public QObject {
    Q_OBJECT
  private slots:
    // QTest pairs a slot with its _data slot by name and calls it once for each row added there,
    // so both must be renamed together.
    void HalveTransparent_data();
    void HalveTransparent();
    void CutPiecesPreparesThreeSizes();
    void CutPiecesIgnoresLeftoverStripAndLine();
    void PiecesAreTransparentOnTheirBackground();
    void SmallerPiecesShowNoBackgroundColour_data();
    void SmallerPiecesShowNoBackgroundColour();
    void DrawPieceChoosesSize_data();
    void DrawPieceChoosesSize();
    void DrawPieceMapsIndexAndColour();
    void DrawPieceOutsideRangeDrawsNothing();
    void DrawSquare_data();
    void DrawSquare();
    void EmptySkinDrawsNothing();
    void UnknownNameChangesNothing();
    void NamesMatchWithoutRegardToCase_data();
    void NamesMatchWithoutRegardToCase();
};

void BoardSkinTest::HalveTransparent_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QImage>("expected");
    const QRgb clear = qRgba(0, 0, 0, 0);
    // Each channel is averaged on its own and rounded to nearest: red 40 / 4 = 10, green 58 / 4 =
    // 14.5 gives 15, blue 73 / 4 = 18.25 gives 18.
    QTest::newRow("opaque block, rounded mean")
        << Picture(2, 2, {qRgb(4, 8, 12), qRgb(8, 12, 16), qRgb(12, 16, 20), qRgb(16, 22, 25)})
        << Picture(1, 1, {qRgb(10, 15, 18)}, QImage::Format_ARGB32_Premultiplied);
    // Four times 255 is 1020, which does not fit in 8 bits. If the sums were kept packed side by
    // side, green would spill into red.
    QTest::newRow("no carry between channels")
        << Picture(2, 2, {qRgb(3, 255, 3), qRgb(3, 255, 3), qRgb(3, 255, 3), qRgb(3, 255, 3)})
        << Picture(1, 1, {qRgb(3, 255, 3)}, QImage::Format_ARGB32_Premultiplied);
    // One opaque red pixel among four: red and alpha are both 255 / 4 = 63.75, so 64. Undoing the
    // premultiplication still gives full red, not a darkened one.
    QTest::newRow("transparent pixels add only transparency")
        << Picture(2, 2, {qRgb(255, 0, 0), clear, clear, clear})
        << Picture(1, 1, {qRgba(64, 0, 0, 64)}, QImage::Format_ARGB32_Premultiplied);
    // The first pixel premultiplied is (100, 50, 0) with alpha 128. With the opaque blue one the
    // sums are 100, 50, 200 and 383, and a quarter of each, rounded, is 25, 13, 50 and 96.
    QTest::newRow("colour averaged premultiplied")
        << Picture(2, 2, {qRgba(200, 100, 0, 128), qRgb(0, 0, 200), clear, clear})
        << Picture(1, 1, {qRgba(25, 13, 50, 96)}, QImage::Format_ARGB32_Premultiplied);
    // 5 x 3 halves to 2 x 1. The left block sums to 80 in each channel, giving 20, and the right
    // one is 8 throughout. The dropped column and line are white, so reading one of them would
    // brighten the result.
    QTest::newRow("odd last column and line dropped")
        << Picture(5, 3,
                   {qRgb(40, 0, 0), qRgb(0, 40, 0), qRgb(8, 8, 8), qRgb(8, 8, 8),
                    qRgb(255, 255, 255), qRgb(0, 0, 40), qRgb(40, 40, 40), qRgb(8, 8, 8),
                    qRgb(8, 8, 8), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                    qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)})
        << Picture(2, 1, {qRgb(20, 20, 20), qRgb(8, 8, 8)}, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("null") << QImage() << QImage();
    // 9 x 1 would halve to a height of 0, and the next row to a width of 0. Both must give a null
    // image.
    QTest::newRow("one line") << Picture(9, 1, QList<QRgb>(9, qRgb(1, 2, 3))) << QImage();
    QTest::newRow("one column") << Picture(1, 9, QList<QRgb>(9, qRgb(1, 2, 3))) << QImage();
}

void BoardSkinTest::HalveTransparent() {
    QFETCH(QImage, source);
    QFETCH(QImage, expected);
    const QImage half = TBoardSkin::HalveTransparent(source);
    QCOMPARE(half.size(), expected.size());
    QCOMPARE(half.isNull(), expected.isNull());
    // A null image has neither a valid format nor pixels, so its rows end here.
    if (expected.isNull()) return;
    QCOMPARE(half.format(), QImage::Format_ARGB32_Premultiplied);
    // Pixels are compared as stored, still premultiplied, and as hex text so that a failure shows
    // the channels.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            QCOMPARE(QString::number(half.pixel(x, y), 16),
                     QString::number(expected.pixel(x, y), 16));
}

void BoardSkinTest::CutPiecesPreparesThreeSizes() {
    // Each size is half the one before, rounded down: 74, 37, 18 and 67, 33, 16.
    const struct { int Cell, Half, Quarter; } cases[] = {{74, 37, 18}, {67, 33, 16}, {40, 20, 10}};
    for (const auto& c : cases) {
        TBoardSkin skin;
        skin.UsePicture(SkinFixture::Picture(c.Cell));
        QCOMPARE(skin.CellWidth, c.Cell);
        QCOMPARE(skin.CellHeight, c.Cell);
        for (int i = 0; i < TBoardSkin::PieceCount; ++i) {
            QCOMPARE(skin.Pieces[i].size(), QSize(c.Cell, c.Cell));
            QCOMPARE(skin.HalfPieces[i].size(), QSize(c.Half, c.Half));
            QCOMPARE(skin.QuarterPieces[i].size(), QSize(c.Quarter, c.Quarter));
        }
    }
}

// Both top corners of each cut must show the piece's own mark. Were the columns cut 21 apart
// instead of 20, the sixth would start 5 pixels late and its right corner would fall in the next
// cell.
void BoardSkinTest::CutPiecesIgnoresLeftoverStripAndLine() {
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(20));
    for (int i = 0; i < TBoardSkin::PieceCount; ++i) {
        const QImage& piece = skin.Pieces[i];
        QCOMPARE(Rgb(piece.pixel(0, 0)), Rgb(SkinFixture::Mark(i)));
        QCOMPARE(Rgb(piece.pixel(19, 0)), Rgb(SkinFixture::Mark(i)));
        QCOMPARE(qAlpha(piece.pixel(0, 19)), 0);
    }
}

void BoardSkinTest::PiecesAreTransparentOnTheirBackground() {
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(74));
    for (int i = 0; i < TBoardSkin::PieceCount; ++i) {
        // Full size: the 4 x 4 background block; half size: its 2 x 2 image.
        QCOMPARE(qAlpha(skin.Pieces[i].pixel(3, 70)), 0);
        QCOMPARE(qAlpha(skin.Pieces[i].pixel(4, 70)), 255);
        QCOMPARE(qAlpha(skin.HalfPieces[i].pixel(1, 35)), 0);
        QCOMPARE(qAlpha(skin.HalfPieces[i].pixel(2, 35)), 255);
        // Quarter size: the bottom-left pixel covers half background, half piece: half
        // transparent, in the piece's colour.
        QCOMPARE(qAlpha(skin.QuarterPieces[i].pixel(0, 17)), 128);
        // The stored colour is scaled by alpha 128, so it is scaled back before comparing.
        // Rounding on the way can cost one level: 101 is stored as 51 and comes back as 102.
        const QRgb blend = qUnpremultiply(skin.QuarterPieces[i].pixel(0, 17));
        const QRgb mark = SkinFixture::Mark(i);
        QVERIFY(std::abs(qRed(blend) - qRed(mark)) <= 1 &&
                std::abs(qGreen(blend) - qGreen(mark)) <= 1 &&
                std::abs(qBlue(blend) - qBlue(mark)) <= 1);
        QCOMPARE(qAlpha(skin.QuarterPieces[i].pixel(1, 17)), 255);
        QCOMPARE(qAlpha(skin.QuarterPieces[i].pixel(0, 16)), 255);
    }
}

void BoardSkinTest::SmallerPiecesShowNoBackgroundColour_data() {
    // The side in pixels of the background square painted in the bottom-left corner of each piece
    // cell.
    QTest::addColumn<int>("key");
    QTest::newRow("background block on the halving grid") << 4;
    // Columns 0 to 4 are background, so half-size column 2, which covers 4 and 5, mixes background
    // and piece.
    QTest::newRow("odd background block") << 5;
    // Halves cleanly to 3 columns, but quarter-size column 1 covers half-size columns 2 and 3, one
    // clear and one piece.
    QTest::newRow("background block off the quarter grid") << 6;
    QTest::newRow("thin background block") << 3;
}

// At every size, each pixel that shows is the piece's colour, however much of it is
// transparent: the background's colour never blends into the edge of a piece.
void BoardSkinTest::SmallerPiecesShowNoBackgroundColour() {
    QFETCH(int, key);
    constexpr int cell = 74;
    QImage picture = SkinFixture::Picture(cell);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            for (int y = cell - key; y < cell; ++y)
                for (int x = 0; x < key; ++x)
                    picture.setPixel(column * cell + x, row * cell + y,
                                     SkinFixture::Background(column, row));
    TBoardSkin skin;
    skin.UsePicture(picture);
    for (int i = 0; i < TBoardSkin::PieceCount; ++i)
        for (const QImage* image : {&skin.Pieces[i], &skin.HalfPieces[i], &skin.QuarterPieces[i]}) {
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < image->width(); ++x) {
                    const QRgb pixel = qUnpremultiply(image->pixel(x, y));
                    // A fully transparent pixel has no colour left to compare.
                    if (qAlpha(pixel) == 0) continue;
                    const QRgb mark = SkinFixture::Mark(i);
                    // The largest difference over the three channels, so one stray channel is
                    // enough to fail.
                    const int off = std::max({std::abs(qRed(pixel) - qRed(mark)),
                                              std::abs(qGreen(pixel) - qGreen(mark)),
                                              std::abs(qBlue(pixel) - qBlue(mark))});
                    // Two levels are allowed for rounding at low alpha. With key 5 the bottom-left
                    // quarter-size pixel has alpha 64, where one stored level stands for about 4
                    // real ones, and rounding can be off by half of that.
                    QVERIFY2(off <= 2, qPrintable(QStringLiteral("piece %1 at %2 px: (%3,%4) is "
                                                                 "%5,%6,%7 alpha %8")
                                                      .arg(i)
                                                      .arg(image->width())
                                                      .arg(x)
                                                      .arg(y)
                                                      .arg(qRed(pixel))
                                                      .arg(qGreen(pixel))
                                                      .arg(qBlue(pixel))
                                                      .arg(qAlpha(pixel))));
                }
        }
}

void BoardSkinTest::DrawPieceChoosesSize_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("drawn");
    // Rectangles at (10, 20); the drawn box is where the chosen image lands.
    QTest::newRow("marble 74x74 full") << 74 << QRect(10, 20, 74, 74) << QRect(10, 20, 74, 74);
    // One pixel too narrow for the full image, so the half size is taken and centred: (73 - 37) /
    // 2 = 18 across, and (74 - 37) / 2 = 18 down.
    QTest::newRow("marble 73x74 half") << 74 << QRect(10, 20, 73, 74) << QRect(28, 38, 37, 37);
    QTest::newRow("marble 74x73 half") << 74 << QRect(10, 20, 74, 73) << QRect(28, 38, 37, 37);
    // Narrower than 37, so the quarter size is used however tall the rectangle is: offsets (36 -
    // 18) / 2 = 9 and (80 - 18) / 2 = 31.
    QTest::newRow("marble 36x80 quarter") << 74 << QRect(10, 20, 36, 80) << QRect(19, 51, 18, 18);
    QTest::newRow("marble 37x37 half") << 74 << QRect(10, 20, 37, 37) << QRect(10, 20, 37, 37);
    // Nothing smaller than the quarter size exists, so it is drawn even where it doesn't fit and
    // is not clipped: (10 - 18) / 2 = -4 puts it at x = 6.
    QTest::newRow("marble 10 wide overhangs")
        << 74 << QRect(10, 20, 10, 30) << QRect(6, 26, 18, 18);
    // Three spare lines split into 1 above and 2 below.
    QTest::newRow("marble odd leftover smaller part first")
        << 74 << QRect(10, 20, 37, 40) << QRect(10, 21, 37, 37);
    QTest::newRow("wood 67x67 full") << 67 << QRect(10, 20, 67, 67) << QRect(10, 20, 67, 67);
    QTest::newRow("wood 66x67 half") << 67 << QRect(10, 20, 66, 67) << QRect(26, 37, 33, 33);
    QTest::newRow("wood 33x33 half") << 67 << QRect(10, 20, 33, 33) << QRect(10, 20, 33, 33);
    QTest::newRow("wood 32x33 quarter") << 67 << QRect(10, 20, 32, 33) << QRect(18, 28, 16, 16);
    // The offset (5 - 16) / 2 = -5.5 is cut toward zero to -5, giving 5 and 15. Rounding down
    // would give 4 and 14.
    QTest::newRow("wood 5x5 overhangs both ways")
        << 67 << QRect(10, 20, 5, 5) << QRect(5, 15, 16, 16);
}

void BoardSkinTest::DrawPieceChoosesSize() {
    QFETCH(int, cell);
    QFETCH(QRect, rect);
    QFETCH(QRect, drawn);
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(cell));
    QImage image = BlankCanvas();
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        // White piece 2 is image 2 + 6 = 8, hence Mark(8) below.
        skin.DrawPiece(painter, rect, 2, true);
    }
    QCOMPARE(DrawnBox(image), drawn);
    // The bottom-left background pixel of the image is left undrawn at the full and half
    // sizes; at the quarter size it stands for half background, half piece: a blend of
    // the canvas and the piece.
    const QRgb corner = Rgb(image.pixel(drawn.left(), drawn.bottom()));
    // cell / 4 is the quarter width, 18 or 16, so this branch takes the full and half sizes.
    if (drawn.width() > cell / 4) {
        QCOMPARE(corner, Rgb(Canvas));
    } else {
        QVERIFY(corner != Rgb(Canvas));
        QVERIFY(corner != Rgb(SkinFixture::Mark(8)));
    }
}

void BoardSkinTest::DrawPieceMapsIndexAndColour() {
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(20));
    for (int index = 0; index < 6; ++index)
        for (bool white : {false, true}) {
            // A new canvas each time, or the piece drawn before would show through where this one
            // failed to draw.
            QImage image = BlankCanvas();
            {
                QPainter painter(&image);
                skin.DrawPiece(painter, QRect(0, 0, 20, 20), index, white);
            }
            const int i = white ? index + 6 : index;
            // The rectangle is exactly one cell, so the full-size image lands pixel for pixel, and
            // (10, 5) is clear of the background corner.
            QCOMPARE(Rgb(image.pixel(10, 5)), Rgb(SkinFixture::Mark(i)));
        }
}

void BoardSkinTest::DrawPieceOutsideRangeDrawsNothing() {
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(20));
    // The range must be checked before the colour's offset is added: -1 for white would become 5
    // and 6 for black would stay 6, both real images of other pieces. 11 is a valid image number
    // but not a valid piece index.
    for (int index : {-1, 6, 11}) {
        QImage image = BlankCanvas();
        {
            QPainter painter(&image);
            skin.DrawPiece(painter, QRect(0, 0, 40, 40), index, true);
            skin.DrawPiece(painter, QRect(0, 0, 40, 40), index, false);
        }
        QVERIFY2(DrawnBox(image).isNull(), qPrintable(QString::number(index)));
    }
}

void BoardSkinTest::DrawSquare_data() {
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("light");
    QTest::newRow("cropped in both directions") << QRect(10, 20, 45, 40) << true;
    QTest::newRow("stretched in both directions") << QRect(10, 20, 100, 100) << false;
    // The two directions are handled apart: 45 columns are cropped, while 148 lines are twice the
    // tile, so it is stretched.
    QTest::newRow("cropped across, stretched down") << QRect(0, 0, 45, 148) << true;
    QTest::newRow("exactly one tile") << QRect(5, 5, 74, 74) << false;
}

// The tile fills the rectangle and nothing else: each direction shorter than the tile
// shows its start pixel for pixel, a longer one shows the whole tile stretched, corner
// to corner, and never a pixel of the cells beside it.
void BoardSkinTest::DrawSquare() {
    QFETCH(QRect, rect);
    QFETCH(bool, light);
    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(74));
    QImage image = BlankCanvas();
    {
        QPainter painter(&image);
        skin.DrawSquare(painter, rect, light);
    }
    QCOMPARE(DrawnBox(image), rect);
    // Tile coordinate Shown at offset D of a side of length N: exact when cropped, the
    // scaled position within one pixel when stretched.
    const auto check = [](int Shown, int D, int N) {
        if (N <= 74) return Shown == D;
        // At offset 50 of a side of 100 the ideal is 50 * 74 / 100 = 37, so 36 to 38 pass.
        const int ideal = D * 74 / N;
        return Shown >= ideal - 1 && Shown <= ideal + 1;
    };
    for (int dy = 0; dy < rect.height(); ++dy)
        for (int dx = 0; dx < rect.width(); ++dx) {
            // The test tile carries its own coordinates: red is the column, green the line, and
            // blue tells light (200) from dark (100). A pixel from a neighbouring cell would thus
            // give itself away.
            const QRgb pixel = image.pixel(rect.x() + dx, rect.y() + dy);
            QVERIFY2(qBlue(pixel) == (light ? 200 : 100) && check(qRed(pixel), dx, rect.width()) &&
                         check(qGreen(pixel), dy, rect.height()),
                     qPrintable(QString("(%1,%2) shows (%3,%4,%5)")
                                    .arg(dx)
                                    .arg(dy)
                                    .arg(qRed(pixel))
                                    .arg(qGreen(pixel))
                                    .arg(qBlue(pixel))));
        }
    // The last tile pixel that should show: 44 for a side of 45, and 73 for a side of 100. Corners
    // must match exactly, even when stretched.
    const int lastX = std::min(rect.width(), 74) - 1, lastY = std::min(rect.height(), 74) - 1;
    QCOMPARE(Rgb(image.pixel(rect.left(), rect.top())), Rgb(SkinFixture::Tile(0, 0, light)));
    QCOMPARE(Rgb(image.pixel(rect.right(), rect.bottom())),
             Rgb(SkinFixture::Tile(lastX, lastY, light)));
}

void BoardSkinTest::EmptySkinDrawsNothing() {
    TBoardSkin skin;
    QCOMPARE(skin.CellWidth, 0);
    QImage image = BlankCanvas();
    {
        QPainter painter(&image);
        skin.DrawSquare(painter, QRect(0, 0, 50, 50), true);
        skin.DrawPiece(painter, QRect(0, 0, 50, 50), 0, true);
    }
    QVERIFY(DrawnBox(image).isNull());
    // A picture too small for the grid leaves cells of size 0.
    QImage tiny(6, 1, QImage::Format_RGB32);
    // The grid is 7 cells by 2, so 6 / 7 and 1 / 2 both come to 0.
    tiny.fill(Qt::white);
    skin.UsePicture(tiny);
    QCOMPARE(skin.CellWidth, 0);
    {
        QPainter painter(&image);
        skin.DrawSquare(painter, QRect(0, 0, 50, 50), false);
        skin.DrawPiece(painter, QRect(0, 0, 50, 50), 5, false);
    }
    // The canvas is the one from above, still blank, so it covers the second round of drawing too.
    QVERIFY(DrawnBox(image).isNull());
}

void BoardSkinTest::UnknownNameChangesNothing() {
    TBoardSkin empty;
    // With nothing loaded, an unknown or null name must leave the skin empty and not fall back to
    // some default.
    empty.LoadSkin(QStringLiteral("Granite"));
    empty.LoadSkin(QString());
    QVERIFY(empty.SkinBitmap.isNull());
    QCOMPARE(empty.CellWidth, 0);

    TBoardSkin skin;
    skin.UsePicture(SkinFixture::Picture(30));
    // Keeps the old picture for comparing: QImage copies share their pixels until one is written
    // to, so this one can't change along with the skin.
    const QImage picture = skin.SkinBitmap;
    const QImage king = skin.Pieces[11];
    // Names are matched against the known skins and never taken as a path, so even one that ends
    // in a real skin's file name changes nothing.
    for (const char* name : {"Granite", "", "../skins/MARBLE.bmp", "/etc/passwd"}) {
        skin.LoadSkin(QString::fromLatin1(name));
        QCOMPARE(skin.SkinBitmap, picture);
        QCOMPARE(skin.CellWidth, 30);
        QCOMPARE(skin.CellHeight, 30);
        QCOMPARE(skin.Pieces[11], king);
    }
}

void BoardSkinTest::NamesMatchWithoutRegardToCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("half");
    QTest::addColumn<int>("quarter");
    // The background colour of cells where column + row is even; the next column holds the one for
    // odd cells.
    QTest::addColumn<QRgb>("even");
    QTest::addColumn<QRgb>("odd");
    QTest::newRow("Marble") << "Marble"
                            << ":/skins/MARBLE.bmp" << 74 << 37 << 18 << qRgb(121, 173, 225)
                            << qRgb(204, 51, 255);
    QTest::newRow("marble") << "marble"
                            << ":/skins/MARBLE.bmp" << 74 << 37 << 18 << qRgb(121, 173, 225)
                            << qRgb(204, 51, 255);
    QTest::newRow("Wood") << "Wood"
                          << ":/skins/WOOD.bmp" << 67 << 33 << 16 << qRgb(153, 102, 51)
                          << qRgb(255, 204, 153);
    QTest::newRow("wOOD") << "wOOD"
                          << ":/skins/WOOD.bmp" << 67 << 33 << 16 << qRgb(153, 102, 51)
                          << qRgb(255, 204, 153);
}

void BoardSkinTest::NamesMatchWithoutRegardToCase() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(int, cell);
    QFETCH(int, half);
    QFETCH(int, quarter);
    QFETCH(QRgb, even);
    QFETCH(QRgb, odd);
    // Checked first, so that a resource left out of the build is reported as such and not as a
    // wrong picture size.
    QVERIFY2(QFile::exists(file), qPrintable(file + QStringLiteral(" is not embedded")));
    TBoardSkin skin;
    skin.LoadSkin(name);
    // Six columns of pieces plus a seventh, in two rows: 518 x 148 for 74-pixel cells.
    QCOMPARE(skin.SkinBitmap.size(), QSize(7 * cell, 2 * cell));
    QCOMPARE(skin.CellWidth, cell);
    QCOMPARE(skin.CellHeight, cell);
    QCOMPARE(skin.HalfPieces[0].size(), QSize(half, half));
    QCOMPARE(skin.QuarterPieces[11].size(), QSize(quarter, quarter));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            // The bottom-left pixel of the cell: with cell 74, column 1 and row 0 it is (74, 73).
            const QRgb background =
                skin.SkinBitmap.pixel(column * cell, (row + 1) * cell - 1) & 0xFFFFFF;
            // Backgrounds alternate like a chessboard, so each cell is held to its own colour:
            // column 1, row 0 is odd, column 1, row 1 is even.
            QCOMPARE(background, ((column + row) % 2 == 0 ? even : odd) & 0xFFFFFF);
        }
}

QTEST_MAIN(BoardSkinTest)
#include "BoardSkinTest.moc"
