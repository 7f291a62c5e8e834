// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardSkin.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace {

// Cuts a skin picture into cells once, then paints board squares from the prepared images.
// LoadSkin finds an embedded picture and hands it to UsePicture, which stores it, derives the cell
// size and has CutPieces rebuild the piece images at full, half and quarter size. The drawing
// methods only read that state: tiles come straight from SkinBitmap, pieces from the prepared
// arrays. Changing SkinBitmap or the cell sizes directly therefore leaves the pieces stale until
// CutPieces runs again.
constexpr int Columns = 7;
constexpr int Rows = 2;
constexpr int PieceColumns = 6;
constexpr int TileColumn = 6;
constexpr QRgb ChannelMask = 0x00FFFFFF;
const QString SkinFolder = QStringLiteral(":/skins");

// The path of the embedded picture named Name (file name or base name, any case).
QString FindSkin(const QString& Name) {
    if (Name.isEmpty()) return {};
    const QDir folder(SkinFolder);
    for (const QString& file : folder.entryList(QDir::Files)) {
        const QFileInfo info(file);
        if (info.completeBaseName().compare(Name, Qt::CaseInsensitive) == 0 ||
            info.fileName().compare(Name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return {};
}

} // namespace

void TBoardSkin::LoadSkin(const QString& Name) {
    const QString path = FindSkin(Name);
    if (path.isEmpty()) return;
    const QImage picture(path);
    if (picture.isNull()) return;
    UsePicture(picture);
}

void TBoardSkin::UsePicture(const QImage& Picture) {
    SkinBitmap = Picture.convertToFormat(QImage::Format_RGB32);
    // Integer division: columns or rows of pixels left over at the right and bottom edges belong
    // to no cell.
    CellWidth = SkinBitmap.width() / Columns;
    CellHeight = SkinBitmap.height() / Rows;
    CutPieces();
}

void TBoardSkin::CutPieces() {
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < PieceColumns; ++column) {
            const int i = row * PieceColumns + column;
            // Without a usable picture the null cell is still stored below, so pieces of an
            // earlier skin don't linger.
            const QImage cell =
                SkinBitmap.isNull() || CellWidth <= 0 || CellHeight <= 0
                    ? QImage()
                    : SkinBitmap.copy(column * CellWidth, row * CellHeight, CellWidth, CellHeight);
            // The background must go before halving: averaging would blend its colour into the
            // piece's edges, where an exact colour match no longer finds it.
            Pieces[i] = WithTransparentKey(cell);
            HalfPieces[i] = HalveTransparent(Pieces[i]);
            QuarterPieces[i] = HalveTransparent(HalfPieces[i]);
        }
}

QImage TBoardSkin::HalveTransparent(const QImage& Source) {
    const int w = Source.width() / 2, h = Source.height() / 2;
    // A source one pixel wide or high, or a null one, has no 2 x 2 block and gives a null image.
    if (w <= 0 || h <= 0) return {};
    const QImage src = Source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const auto* top = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const QRgb*>(src.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb sum = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto channel = [shift](QRgb Pixel) { return (Pixel >> shift) & 0xFFu; };
                // Adding 2 before dividing rounds to nearest: 255, 255, 0, 0 gives 512 / 4 = 128.
                // The mean never exceeds 255, so it can't spill into the next channel.
                const QRgb mean = (channel(top[2 * x]) + channel(top[2 * x + 1]) +
                                   channel(bottom[2 * x]) + channel(bottom[2 * x + 1]) + 2) /
                                  4;
                sum |= mean << shift;
            }
            out[x] = sum;
        }
    }
    return result;
}

QImage TBoardSkin::WithTransparentKey(const QImage& Image) {
    if (Image.isNull()) return {};
    QImage result = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The key is read before the loop, which clears this very pixel too; alpha is masked out so
    // that colour alone decides.
    const QRgb key = result.pixel(0, result.height() - 1) & ChannelMask;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & ChannelMask) == key) line[x] = 0;
    }
    return result;
}

void TBoardSkin::DrawSquare(QPainter& Canvas, const QRect& Rect, bool Light) const {
    if (SkinBitmap.isNull() || CellWidth <= 0 || CellHeight <= 0 || Rect.isEmpty()) return;
    const int row = Light ? 1 : 0;
    // With 64-pixel cells, a 50-pixel Rect takes 50 source pixels at scale 1, while an 80-pixel
    // one takes all 64 and stretches them.
    const QRect source(TileColumn * CellWidth, row * CellHeight, std::min(CellWidth, Rect.width()),
                       std::min(CellHeight, Rect.height()));
    Canvas.drawImage(Rect, SkinBitmap, source);
}

const QImage& TBoardSkin::PieceFor(int Index, int W, int H) const {
    // A null image measures 0 x 0 and so always fits; DrawPiece checks for it after the choice.
    const auto fits = [W, H](const QImage& Img) { return Img.width() <= W && Img.height() <= H; };
    if (fits(Pieces[Index])) return Pieces[Index];
    if (fits(HalfPieces[Index])) return HalfPieces[Index];
    return QuarterPieces[Index];
}

void TBoardSkin::DrawPiece(QPainter& Canvas, const QRect& Rect, int PieceIndex, bool White) const {
    if (PieceIndex < 0 || PieceIndex > 5) return;
    // White pieces follow the six black ones: a white knight, index 2, is image 8.
    const int i = White ? PieceIndex + PieceColumns : PieceIndex;
    const int w = Rect.width(), h = Rect.height();
    const QImage& img = PieceFor(i, w, h);
    if (img.isNull()) return;
    // Equal margins on both sides: a 32-pixel image in a 50-pixel Rect starts 9 pixels in. A
    // quarter image larger than Rect gets a negative offset and overhangs it.
    Canvas.drawImage(
        QPoint(Rect.left() + (w - img.width()) / 2, Rect.top() + (h - img.height()) / 2), img);
}
