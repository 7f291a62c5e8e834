// SPDX-License-Identifier: GPL-3.0-or-later
// Chess piece images drawn from the chess glyphs of an outline font.
#pragma once

#include <QImage>
#include <QRawFont>
#include <QString>
#include <vector>

// Coverage maps of one piece in a square of Size pixels, each value in [0, 1].
struct TPieceCoverage {
    int Size = 0;
    std::vector<float> Body;    // the whole silhouette, inner holes filled
    std::vector<float> Lines;   // the drawn lines of the outlined (white) glyph
    std::vector<float> Marks;   // the light detail marks inside the solid (black) glyph
    std::vector<float> Rim;     // a thin band just inside the silhouette's edge
    std::vector<float> Outline; // the outermost pixel of the silhouette
};

// Draws piece images (0 pawn, 1 rook, 2 knight, 3 bishop, 4 queen, 5 king) from a font file.
class TPieceArtist {
  public:
    // Loads the font; IsValid() tells whether it has the chess glyphs.
    explicit TPieceArtist(const QString& FontFile);
    bool IsValid() const;
    // Piece on a plain Background with hard edges: every pixel is either exactly Background
    // or part of the piece, and the piece's outermost pixels are dark.
    QImage DrawKeyed(int Kind, bool White, int Size, QRgb Background) const;
    // Piece on a transparent background with smooth edges, for icons.
    QImage DrawSmooth(int Kind, bool White, int Size) const;

  private:
    QRawFont FOnt;
    double FScale = 0; // font units to pixels of a 1-pixel square
    double FMaxHeight = 0;
    // Outline of glyph Kind, in the outlined (White) or the solid design.
    QPainterPath Glyph(int Kind, bool White) const;
    // Maps glyph Kind into a square of Size pixels whose pieces fit in the first Area pixels.
    QTransform Placement(int Kind, int Size, int Area) const;
    // Coverage maps of Kind in a square of Size pixels laid out within Area pixels.
    TPieceCoverage Cover(int Kind, int Size, int Area) const;
};
