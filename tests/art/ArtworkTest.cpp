// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the committed skin pictures and program icons: file format, size, cell layout,
// the plain piece backgrounds that the board keys out, and the tiles' colours.

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

struct TSkinCase {
    const char* File;
    int Width, Height, Cell;
    QRgb Even, Odd;           // piece backgrounds of cells with column + row even / odd
    QRgb DarkTile, LightTile; // expected mean colours of the two tiles
};

const TSkinCase Skins[] = {
    {"MARBLE.bmp", 518, 148, 74, qRgb(121, 173, 225), qRgb(204, 51, 255), qRgb(158, 207, 243),
     qRgb(201, 231, 252)},
    {"WOOD.bmp", 469, 134, 67, qRgb(153, 102, 51), qRgb(255, 204, 153), qRgb(133, 70, 24),
     qRgb(222, 140, 72)},
};

// Names a case by its file in test output.
void PrintTo(const TSkinCase& Skin, std::ostream* Out) {
    *Out << Skin.File;
}

// Full path of a file below the committed resources folder.
QString ResourcePath(const QString& Relative) {
    return QStringLiteral(ART_RESOURCES_DIR "/") + Relative;
}

// Little-endian unsigned value of Bytes bytes at Offset of Data.
std::uint32_t ReadLe(const QByteArray& Data, int Offset, int Bytes) {
    std::uint32_t value = 0;
    for (int i = Bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(Data[Offset + i]);
    return value;
}

// Background colour of piece cell (Column, Row) of a skin.
QRgb Background(const TSkinCase& Skin, int Column, int Row) {
    return (Column + Row) % 2 ? Skin.Odd : Skin.Even;
}

// Mean colour of some pixels, the share of them that are light, and their number.
struct TMean {
    double Red = 0, Green = 0, Blue = 0, LightShare = 0;
    int Count = 0;
};

// Mean of the Cell x Cell square at (Left, Top), leaving out pixels of colour Skip (pass 0
// to keep every pixel: pixels are read as opaque).
TMean MeanOf(const QImage& Image, int Left, int Top, int Cell, QRgb Skip) {
    TMean mean;
    for (int y = Top; y < Top + Cell; ++y)
        for (int x = Left; x < Left + Cell; ++x) {
            QRgb c = Image.pixel(x, y) | 0xFF000000;
            if (c == Skip) continue;
            mean.Red += qRed(c), mean.Green += qGreen(c), mean.Blue += qBlue(c), ++mean.Count;
            mean.LightShare += qGray(c) >= 128;
        }
    if (mean.Count == 0) return mean;
    mean.Red /= mean.Count, mean.Green /= mean.Count, mean.Blue /= mean.Count;
    mean.LightShare /= mean.Count;
    return mean;
}

// Image of half the size whose pixels average 2 x 2 blocks the way the board does: each
// channel of each source pixel divided by four, remainder dropped, then summed.
QImage Halve(const QImage& Source) {
    QImage half(Source.width() / 2, Source.height() / 2, QImage::Format_RGB32);
    auto quarter = [](QRgb C) { return (C >> 2) & 0x3F3F3Fu; };
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            half.setPixel(x, y,
                          0xFF000000u | (quarter(Source.pixel(2 * x, 2 * y)) +
                                         quarter(Source.pixel(2 * x + 1, 2 * y)) +
                                         quarter(Source.pixel(2 * x, 2 * y + 1)) +
                                         quarter(Source.pixel(2 * x + 1, 2 * y + 1))));
    return half;
}

// Number of pixels of the bottom-left pixel's colour that cannot be reached from the image's
// border through pixels of that colour: places where the board would see through a piece.
int SeeThroughHoles(const QImage& Image) {
    int w = Image.width(), h = Image.height();
    QRgb key = Image.pixel(0, h - 1);
    std::vector<char> reached(static_cast<size_t>(w) * h, 0);
    std::vector<QPoint> stack;
    auto visit = [&](int X, int Y) {
        if (X < 0 || Y < 0 || X >= w || Y >= h || reached[Y * w + X]) return;
        if (Image.pixel(X, Y) != key) return;
        reached[Y * w + X] = 1;
        stack.push_back(QPoint(X, Y));
    };
    for (int k = 0; k < std::max(w, h); ++k)
        visit(k, 0), visit(k, h - 1), visit(0, k), visit(w - 1, k);
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        visit(p.x() + 1, p.y()), visit(p.x() - 1, p.y()), visit(p.x(), p.y() + 1),
            visit(p.x(), p.y() - 1);
    }
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) holes += Image.pixel(x, y) == key && !reached[y * w + x];
    return holes;
}

class SkinPictureTest : public testing::TestWithParam<TSkinCase> {
  protected:
    QImage FImage;
    void SetUp() override {
        ASSERT_TRUE(FImage.load(ResourcePath(QString("skins/") + GetParam().File)));
    }
    // Colour of pixel (X, Y) of piece cell (Column, Row), without the alpha byte.
    QRgb CellPixel(int Column, int Row, int X, int Y) const {
        int cell = GetParam().Cell;
        return FImage.pixel(Column * cell + X, Row * cell + Y) | 0xFF000000;
    }
};

TEST_P(SkinPictureTest, FileIsAnUncompressedBottomUp24BitBitmap) {
    const TSkinCase& skin = GetParam();
    QFile file(ResourcePath(QString("skins/") + skin.File));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    ASSERT_GE(data.size(), 54);
    EXPECT_EQ(data.left(2), QByteArray("BM"));
    EXPECT_EQ(ReadLe(data, 2, 4), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(ReadLe(data, 10, 4), 54u);
    EXPECT_EQ(ReadLe(data, 14, 4), 40u);
    EXPECT_EQ(ReadLe(data, 18, 4), static_cast<std::uint32_t>(skin.Width));
    EXPECT_EQ(ReadLe(data, 22, 4), static_cast<std::uint32_t>(skin.Height));
    EXPECT_EQ(ReadLe(data, 26, 2), 1u);
    EXPECT_EQ(ReadLe(data, 28, 2), 24u);
    EXPECT_EQ(ReadLe(data, 30, 4), 0u);
    EXPECT_EQ(ReadLe(data, 46, 4), 0u);
    int stride = (skin.Width * 3 + 3) / 4 * 4;
    EXPECT_EQ(data.size(), 54 + stride * skin.Height);
}

TEST_P(SkinPictureTest, HasTheExactSizeOfSevenByTwoCells) {
    const TSkinCase& skin = GetParam();
    EXPECT_EQ(FImage.width(), skin.Width);
    EXPECT_EQ(FImage.height(), skin.Height);
    EXPECT_EQ(FImage.width() / 7, skin.Cell);
    EXPECT_EQ(FImage.height() / 2, skin.Cell);
}

TEST_P(SkinPictureTest, PieceCellsHaveTheirBackgroundInEveryCorner) {
    int last = GetParam().Cell - 1;
    const int points[][2] = {{0, 0},    {2, 1},        {last, 0},    {last - 2, 1},
                             {0, last}, {1, last - 2}, {last, last}, {last - 1, last - 2}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            for (const auto& p : points)
                EXPECT_EQ(CellPixel(column, row, p[0], p[1]), Background(GetParam(), column, row))
                    << "cell " << column << "," << row << " at " << p[0] << "," << p[1];
}

TEST_P(SkinPictureTest, BottomLeftPixelOfEachPieceCellIsItsBackground) {
    int last = GetParam().Cell - 1;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(CellPixel(column, row, 0, last), Background(GetParam(), column, row));
}

// The board halves each piece twice, dropping an odd last line or column each time; pieces
// stay inside the part that survives and never touch the cell's border.
TEST_P(SkinPictureTest, PiecesStayInsideWhatTwoHalvingsKeep) {
    int cell = GetParam().Cell, kept = cell / 2 / 2 * 4;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    bool outside = x == 0 || y == 0 || x >= kept - 1 || y >= kept - 1;
                    if (!outside) continue;
                    ASSERT_EQ(CellPixel(column, row, x, y), Background(GetParam(), column, row))
                        << "cell " << column << "," << row << " at " << x << "," << y;
                }
}

TEST_P(SkinPictureTest, EachPieceCellHoldsAPieceLighterInTheWhiteRow) {
    int cell = GetParam().Cell;
    for (int column = 0; column < 6; ++column) {
        TMean black = MeanOf(FImage, column * cell, 0, cell, Background(GetParam(), column, 0));
        TMean white = MeanOf(FImage, column * cell, cell, cell, Background(GetParam(), column, 1));
        EXPECT_GT(black.Count, cell * cell / 10) << "column " << column;
        EXPECT_GT(white.Count, cell * cell / 10) << "column " << column;
        EXPECT_GT(white.LightShare, 0.35) << "column " << column;
        EXPECT_LT(black.LightShare, 0.3) << "column " << column;
    }
}

// Number of pixels of Small, the cell Piece halved Level times, that have the key colour
// although their block of Piece holds more than background: blends the board would drop.
int KeyedBlends(const QImage& Piece, const QImage& Small, int Level) {
    QRgb background = Piece.pixel(0, Piece.height() - 1), key = Small.pixel(0, Small.height() - 1);
    int block = 1 << Level, count = 0;
    for (int y = 0; y < Small.height(); ++y)
        for (int x = 0; x < Small.width(); ++x) {
            if (Small.pixel(x, y) != key) continue;
            bool plain = true;
            for (int j = 0; j < block; ++j)
                for (int i = 0; i < block; ++i)
                    plain = plain && Piece.pixel(x * block + i, y * block + j) == background;
            count += !plain;
        }
    return count;
}

// The board keys out every pixel of the bottom-left pixel's colour: inside a piece, at any
// of the three sizes, none may have it.
TEST_P(SkinPictureTest, PiecesHaveNoSeeThroughHolesAtAnySize) {
    int cell = GetParam().Cell;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column) {
            QImage piece = FImage.copy(column * cell, row * cell, cell, cell)
                               .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(SeeThroughHoles(piece), 0) << "cell " << column << "," << row;
            QImage half = Halve(piece), quarter = Halve(half);
            EXPECT_EQ(KeyedBlends(piece, half, 1), 0) << "cell " << column << "," << row;
            EXPECT_EQ(KeyedBlends(piece, quarter, 2), 0) << "cell " << column << "," << row;
        }
}

TEST_P(SkinPictureTest, TilesHaveTheirMeanColours) {
    const TSkinCase& skin = GetParam();
    const struct {
        int Row;
        QRgb Expected;
    } tiles[] = {{0, skin.DarkTile}, {1, skin.LightTile}};
    for (const auto& tile : tiles) {
        TMean mean = MeanOf(FImage, 6 * skin.Cell, tile.Row * skin.Cell, skin.Cell, 0);
        EXPECT_NEAR(mean.Red, qRed(tile.Expected), 4.0) << "row " << tile.Row;
        EXPECT_NEAR(mean.Green, qGreen(tile.Expected), 4.0) << "row " << tile.Row;
        EXPECT_NEAR(mean.Blue, qBlue(tile.Expected), 4.0) << "row " << tile.Row;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinPictureTest, testing::ValuesIn(Skins),
                         [](const testing::TestParamInfo<TSkinCase>& Info) {
                             return Info.param.Cell == 74 ? std::string("Marble")
                                                          : std::string("Wood");
                         });

class ProgramIconTest : public testing::TestWithParam<int> {};

TEST_P(ProgramIconTest, IsASquareWithAlphaAndTransparentCorners) {
    int size = GetParam();
    QImage icon;
    ASSERT_TRUE(icon.load(ResourcePath(QString("icons/chesstervix-%1.png").arg(size))));
    EXPECT_EQ(icon.width(), size);
    EXPECT_EQ(icon.height(), size);
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconTest, testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
