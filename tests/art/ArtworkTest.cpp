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
    std::uint32_t Value = 0;
    for (int i = Bytes - 1; i >= 0; --i)
        Value = (Value << 8) | static_cast<std::uint8_t>(Data[Offset + i]);
    return Value;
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
    TMean Mean;
    for (int y = Top; y < Top + Cell; ++y)
        for (int x = Left; x < Left + Cell; ++x) {
            QRgb c = Image.pixel(x, y) | 0xFF000000;
            if (c == Skip) continue;
            Mean.Red += qRed(c), Mean.Green += qGreen(c), Mean.Blue += qBlue(c), ++Mean.Count;
            Mean.LightShare += qGray(c) >= 128;
        }
    if (Mean.Count == 0) return Mean;
    Mean.Red /= Mean.Count, Mean.Green /= Mean.Count, Mean.Blue /= Mean.Count;
    Mean.LightShare /= Mean.Count;
    return Mean;
}

// Image of half the size whose pixels average 2 x 2 blocks the way the board does: each
// channel of each source pixel divided by four, remainder dropped, then summed.
QImage Halve(const QImage& Source) {
    QImage Half(Source.width() / 2, Source.height() / 2, QImage::Format_RGB32);
    auto Quarter = [](QRgb c) { return (c >> 2) & 0x3F3F3Fu; };
    for (int y = 0; y < Half.height(); ++y)
        for (int x = 0; x < Half.width(); ++x)
            Half.setPixel(x, y,
                          0xFF000000u | (Quarter(Source.pixel(2 * x, 2 * y)) +
                                         Quarter(Source.pixel(2 * x + 1, 2 * y)) +
                                         Quarter(Source.pixel(2 * x, 2 * y + 1)) +
                                         Quarter(Source.pixel(2 * x + 1, 2 * y + 1))));
    return Half;
}

// Number of pixels of the bottom-left pixel's colour that cannot be reached from the image's
// border through pixels of that colour: places where the board would see through a piece.
int SeeThroughHoles(const QImage& Image) {
    int w = Image.width(), h = Image.height();
    QRgb Key = Image.pixel(0, h - 1);
    std::vector<char> Reached(static_cast<size_t>(w) * h, 0);
    std::vector<QPoint> Stack;
    auto Visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || Reached[y * w + x]) return;
        if (Image.pixel(x, y) != Key) return;
        Reached[y * w + x] = 1;
        Stack.push_back(QPoint(x, y));
    };
    for (int k = 0; k < std::max(w, h); ++k)
        Visit(k, 0), Visit(k, h - 1), Visit(0, k), Visit(w - 1, k);
    while (!Stack.empty()) {
        QPoint p = Stack.back();
        Stack.pop_back();
        Visit(p.x() + 1, p.y()), Visit(p.x() - 1, p.y()), Visit(p.x(), p.y() + 1),
            Visit(p.x(), p.y() - 1);
    }
    int Holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Holes += Image.pixel(x, y) == Key && !Reached[y * w + x];
    return Holes;
}

class SkinPicture : public testing::TestWithParam<TSkinCase> {
  protected:
    QImage Image;
    void SetUp() override {
        ASSERT_TRUE(Image.load(ResourcePath(QString("skins/") + GetParam().File)));
    }
    // Colour of pixel (x, y) of piece cell (Column, Row), without the alpha byte.
    QRgb CellPixel(int Column, int Row, int x, int y) const {
        int Cell = GetParam().Cell;
        return Image.pixel(Column * Cell + x, Row * Cell + y) | 0xFF000000;
    }
};

TEST_P(SkinPicture, FileIsAnUncompressedBottomUp24BitBitmap) {
    const TSkinCase& Skin = GetParam();
    QFile File(ResourcePath(QString("skins/") + Skin.File));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    QByteArray Data = File.readAll();
    ASSERT_GE(Data.size(), 54);
    EXPECT_EQ(Data.left(2), QByteArray("BM"));
    EXPECT_EQ(ReadLe(Data, 2, 4), static_cast<std::uint32_t>(Data.size()));
    EXPECT_EQ(ReadLe(Data, 10, 4), 54u);
    EXPECT_EQ(ReadLe(Data, 14, 4), 40u);
    EXPECT_EQ(ReadLe(Data, 18, 4), static_cast<std::uint32_t>(Skin.Width));
    EXPECT_EQ(ReadLe(Data, 22, 4), static_cast<std::uint32_t>(Skin.Height));
    EXPECT_EQ(ReadLe(Data, 26, 2), 1u);
    EXPECT_EQ(ReadLe(Data, 28, 2), 24u);
    EXPECT_EQ(ReadLe(Data, 30, 4), 0u);
    EXPECT_EQ(ReadLe(Data, 46, 4), 0u);
    int Stride = (Skin.Width * 3 + 3) / 4 * 4;
    EXPECT_EQ(Data.size(), 54 + Stride * Skin.Height);
}

TEST_P(SkinPicture, HasTheExactSizeOfSevenByTwoCells) {
    const TSkinCase& Skin = GetParam();
    EXPECT_EQ(Image.width(), Skin.Width);
    EXPECT_EQ(Image.height(), Skin.Height);
    EXPECT_EQ(Image.width() / 7, Skin.Cell);
    EXPECT_EQ(Image.height() / 2, Skin.Cell);
}

TEST_P(SkinPicture, PieceCellsHaveTheirBackgroundInEveryCorner) {
    int Last = GetParam().Cell - 1;
    const int Points[][2] = {{0, 0},    {2, 1},        {Last, 0},    {Last - 2, 1},
                             {0, Last}, {1, Last - 2}, {Last, Last}, {Last - 1, Last - 2}};
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 6; ++Column)
            for (const auto& p : Points)
                EXPECT_EQ(CellPixel(Column, Row, p[0], p[1]), Background(GetParam(), Column, Row))
                    << "cell " << Column << "," << Row << " at " << p[0] << "," << p[1];
}

TEST_P(SkinPicture, BottomLeftPixelOfEachPieceCellIsItsBackground) {
    int Last = GetParam().Cell - 1;
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 6; ++Column)
            EXPECT_EQ(CellPixel(Column, Row, 0, Last), Background(GetParam(), Column, Row));
}

// The board halves each piece twice, dropping an odd last line or column each time; pieces
// stay inside the part that survives and never touch the cell's border.
TEST_P(SkinPicture, PiecesStayInsideWhatTwoHalvingsKeep) {
    int Cell = GetParam().Cell, Kept = Cell / 2 / 2 * 4;
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 6; ++Column)
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x) {
                    bool Outside = x == 0 || y == 0 || x >= Kept - 1 || y >= Kept - 1;
                    if (!Outside) continue;
                    ASSERT_EQ(CellPixel(Column, Row, x, y), Background(GetParam(), Column, Row))
                        << "cell " << Column << "," << Row << " at " << x << "," << y;
                }
}

TEST_P(SkinPicture, EachPieceCellHoldsAPieceLighterInTheWhiteRow) {
    int Cell = GetParam().Cell;
    for (int Column = 0; Column < 6; ++Column) {
        TMean Black = MeanOf(Image, Column * Cell, 0, Cell, Background(GetParam(), Column, 0));
        TMean White = MeanOf(Image, Column * Cell, Cell, Cell, Background(GetParam(), Column, 1));
        EXPECT_GT(Black.Count, Cell * Cell / 10) << "column " << Column;
        EXPECT_GT(White.Count, Cell * Cell / 10) << "column " << Column;
        EXPECT_GT(White.LightShare, 0.35) << "column " << Column;
        EXPECT_LT(Black.LightShare, 0.3) << "column " << Column;
    }
}

// Number of pixels of Small, the cell Piece halved Level times, that have the key colour
// although their block of Piece holds more than background: blends the board would drop.
int KeyedBlends(const QImage& Piece, const QImage& Small, int Level) {
    QRgb Background = Piece.pixel(0, Piece.height() - 1), Key = Small.pixel(0, Small.height() - 1);
    int Block = 1 << Level, Count = 0;
    for (int y = 0; y < Small.height(); ++y)
        for (int x = 0; x < Small.width(); ++x) {
            if (Small.pixel(x, y) != Key) continue;
            bool Plain = true;
            for (int j = 0; j < Block; ++j)
                for (int i = 0; i < Block; ++i)
                    Plain = Plain && Piece.pixel(x * Block + i, y * Block + j) == Background;
            Count += !Plain;
        }
    return Count;
}

// The board keys out every pixel of the bottom-left pixel's colour: inside a piece, at any
// of the three sizes, none may have it.
TEST_P(SkinPicture, PiecesHaveNoSeeThroughHolesAtAnySize) {
    int Cell = GetParam().Cell;
    for (int Row = 0; Row < 2; ++Row)
        for (int Column = 0; Column < 6; ++Column) {
            QImage Piece = Image.copy(Column * Cell, Row * Cell, Cell, Cell)
                               .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(SeeThroughHoles(Piece), 0) << "cell " << Column << "," << Row;
            QImage Half = Halve(Piece), Quarter = Halve(Half);
            EXPECT_EQ(KeyedBlends(Piece, Half, 1), 0) << "cell " << Column << "," << Row;
            EXPECT_EQ(KeyedBlends(Piece, Quarter, 2), 0) << "cell " << Column << "," << Row;
        }
}

TEST_P(SkinPicture, TilesHaveTheirMeanColours) {
    const TSkinCase& Skin = GetParam();
    const struct {
        int Row;
        QRgb Expected;
    } Tiles[] = {{0, Skin.DarkTile}, {1, Skin.LightTile}};
    for (const auto& Tile : Tiles) {
        TMean Mean = MeanOf(Image, 6 * Skin.Cell, Tile.Row * Skin.Cell, Skin.Cell, 0);
        EXPECT_NEAR(Mean.Red, qRed(Tile.Expected), 4.0) << "row " << Tile.Row;
        EXPECT_NEAR(Mean.Green, qGreen(Tile.Expected), 4.0) << "row " << Tile.Row;
        EXPECT_NEAR(Mean.Blue, qBlue(Tile.Expected), 4.0) << "row " << Tile.Row;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinPicture, testing::ValuesIn(Skins),
                         [](const testing::TestParamInfo<TSkinCase>& Info) {
                             return Info.param.Cell == 74 ? std::string("Marble")
                                                          : std::string("Wood");
                         });

class ProgramIcon : public testing::TestWithParam<int> {};

TEST_P(ProgramIcon, IsASquareWithAlphaAndTransparentCorners) {
    int Size = GetParam();
    QImage Icon;
    ASSERT_TRUE(Icon.load(ResourcePath(QString("icons/chesstervix-%1.png").arg(Size))));
    EXPECT_EQ(Icon.width(), Size);
    EXPECT_EQ(Icon.height(), Size);
    EXPECT_TRUE(Icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(Icon.pixel(Size - 1, Size - 1)), 0);
    EXPECT_EQ(qAlpha(Icon.pixel(Size / 2, Size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIcon, testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
