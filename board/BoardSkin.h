// SPDX-License-Identifier: GPL-3.0-or-later
// The artwork of one look of the board: two tiles and twelve pieces at three sizes.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

// A skin picture is a grid of 7 x 2 equal cells: black pieces (pawn, rook, knight,
// bishop, queen, king) and the dark tile on top, white pieces and the light tile below.
// Each piece cell's bottom-left pixel gives its background, drawn transparent; the smaller
// sizes are made from the full one once its background is transparent.
class TBoardSkin {
  public:
    static constexpr int PieceCount = 12;

    // The picture as loaded (24-bit colours held as 32-bit pixels).
    QImage SkinBitmap;
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
    // Index row * 6 + column of the piece's cell: 0..5 black pawn..king, 6..11 white.
    QImage Pieces[PieceCount];
    QImage HalfPieces[PieceCount];
    QImage QuarterPieces[PieceCount];

    TBoardSkin() = default;
    virtual ~TBoardSkin() = default;

    // Loads the embedded picture whose name matches Name without regard to case, then
    // prepares the pieces. A name that is not found or a picture that cannot be read
    // changes nothing.
    void LoadSkin(const QString& Name);
    // Takes Picture as the skin picture: cell sizes from its size, pieces cut afresh.
    void UsePicture(const QImage& Picture);
    // Copies the twelve piece cells out of SkinBitmap and prepares their three sizes.
    void CutPieces();
    // Draws the light or dark tile into Rect: a smaller Rect shows the tile's top-left
    // part unscaled, a larger one the tile stretched.
    void DrawSquare(QPainter& Canvas, const QRect& Rect, bool Light) const;
    // Draws piece PieceIndex (0 pawn .. 5 king) centred in Rect, at the largest prepared
    // size that fits (the quarter size whether it fits or not). Other indices draw nothing.
    void DrawPiece(QPainter& Canvas, const QRect& Rect, int PieceIndex, bool White) const;

    // Half the size of Source (odd last column and line dropped), each pixel the rounded
    // average of a 2 x 2 block in premultiplied ARGB: a transparent pixel adds nothing to
    // the colour, only to the transparency.
    static QImage HalveTransparent(const QImage& Source);

  private:
    // The piece image at the largest size that fits a W x H rectangle.
    const QImage& PieceFor(int Index, int W, int H) const;
    // Makes every pixel of the bottom-left pixel's colour transparent.
    static QImage WithTransparentKey(const QImage& Image);
};
