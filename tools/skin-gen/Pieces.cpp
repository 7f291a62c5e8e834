// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pieces.h"

#include "Colour.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

namespace {

using TBits = std::vector<std::uint8_t>;

// Samples per pixel along each axis when a glyph is measured.
constexpr int Supersample = 8;
// Extra error charged for a 2 x 2 cell with one corner cut, in pixels of coverage.
constexpr double CornerPenalty = 0.6;
// How much of each side of the glyph's lines is taken away, in pixels of a 72-pixel piece.
constexpr float LineThinning = 0.5f;
// Offsets of pawn, rook, knight, bishop, queen, king from the outlined king U+2654.
constexpr int GlyphOffset[6] = {5, 2, 4, 3, 1, 0};

// Pixels of a Side x Side square covered by Path under Map, without smoothing.
TBits RenderBits(const QPainterPath& Path, const QTransform& Map, int Side) {
    QImage Canvas(Side, Side, QImage::Format_Grayscale8);
    Canvas.fill(0);
    QPainter Painter(&Canvas);
    Painter.setTransform(Map);
    Painter.fillPath(Path, QColor(255, 255, 255));
    Painter.end();
    TBits Bits(static_cast<size_t>(Side) * Side);
    for (int y = 0; y < Side; ++y) {
        const uchar* Line = Canvas.constScanLine(y);
        for (int x = 0; x < Side; ++x) Bits[y * Side + x] = Line[x] >= 128;
    }
    return Bits;
}

// Marks the clear pixels that are reachable from the square's border through clear pixels.
TBits ReachFromBorder(const TBits& Bits, int Side) {
    TBits Reached(Bits.size(), 0);
    std::deque<int> Queue;
    auto Visit = [&](int x, int y) {
        int i = y * Side + x;
        if (x < 0 || y < 0 || x >= Side || y >= Side || Bits[i] || Reached[i]) return;
        Reached[i] = 1;
        Queue.push_back(i);
    };
    for (int k = 0; k < Side; ++k) Visit(k, 0), Visit(k, Side - 1), Visit(0, k), Visit(Side - 1, k);
    while (!Queue.empty()) {
        int i = Queue.front();
        Queue.pop_front();
        int x = i % Side, y = i / Side;
        Visit(x + 1, y), Visit(x - 1, y), Visit(x, y + 1), Visit(x, y - 1);
    }
    return Reached;
}

// One pass of a chamfer distance: each set pixel takes the smallest neighbour distance plus
// the step's cost, from the neighbours already visited (Forward: above and to the left).
void ChamferPass(std::vector<int>& D, int Side, bool Forward) {
    static const int Steps[4][3] = {{-1, 0, 3}, {0, -1, 3}, {-1, -1, 4}, {1, -1, 4}};
    int Sign = Forward ? 1 : -1;
    for (int n = 0; n < Side * Side; ++n) {
        int i = Forward ? n : Side * Side - 1 - n;
        if (!D[i]) continue;
        int x = i % Side, y = i / Side;
        for (const auto& Step : Steps) {
            int nx = x + Sign * Step[0], ny = y + Sign * Step[1];
            bool Outside = nx < 0 || ny < 0 || nx >= Side || ny >= Side;
            D[i] = std::min(D[i], (Outside ? 0 : D[ny * Side + nx]) + Step[2]);
        }
    }
}

// Approximate distance, in supersamples, of each set pixel to the nearest clear one or the
// square's border (3-4 chamfer distance divided by 3); clear pixels get 0.
std::vector<float> InnerDistance(const TBits& Bits, int Side) {
    std::vector<int> D(Bits.size());
    for (size_t i = 0; i < Bits.size(); ++i) D[i] = Bits[i] ? 1 << 28 : 0;
    ChamferPass(D, Side, true);
    ChamferPass(D, Side, false);
    std::vector<float> Result(Bits.size());
    for (size_t i = 0; i < Bits.size(); ++i) Result[i] = D[i] / 3.0f;
    return Result;
}

// Set pixels whose inner distance lies in [Near, Far).
TBits Band(const std::vector<float>& Distance, float Near, float Far) {
    TBits Bits(Distance.size());
    for (size_t i = 0; i < Bits.size(); ++i) Bits[i] = Distance[i] >= Near && Distance[i] < Far;
    return Bits;
}

// Fraction of set supersamples in each pixel of a Size x Size square.
std::vector<float> Coverage(const TBits& Bits, int Size) {
    int Side = Size * Supersample;
    std::vector<float> Result(static_cast<size_t>(Size) * Size, 0.0f);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (Bits[y * Side + x]) Result[(y / Supersample) * Size + x / Supersample] += 1.0f;
    for (float& c : Result) c /= Supersample * Supersample;
    return Result;
}

// Sum of Values over the Block x Block cell at (Left, Top) of a Size-pixel square.
template <typename T>
double BlockSum(const std::vector<T>& Values, int Size, int Left, int Top, int Block) {
    double Sum = 0;
    for (int y = Top; y < Top + Block; ++y)
        for (int x = Left; x < Left + Block; ++x) Sum += Values[y * Size + x];
    return Sum;
}

// Clears the Block x Block cell at (Left, Top).
void ClearBlock(std::vector<float>& Values, int Size, int Left, int Top, int Block) {
    for (int y = Top; y < Top + Block; ++y)
        for (int x = Left; x < Left + Block; ++x) Values[y * Size + x] = 0;
}

// Drops the piece from each 4 x 4 cell that it covers less than three pixels' worth, so that
// the quarter image has few pixels that are mostly background blended with a little piece.
void ClearThinQuads(std::vector<float>& Body, int Size) {
    for (int Top = 0; Top + 4 <= Size; Top += 4)
        for (int Left = 0; Left + 4 <= Size; Left += 4)
            if (BlockSum(Body, Size, Left, Top, 4) < 3.0) ClearBlock(Body, Size, Left, Top, 4);
}

// Fills each 2 x 2 cell with the pattern closest to the piece's coverage among those that
// halve into a clean pixel: clear, whole, or whole but one corner. A pixel of the half image
// that meets the background is then at least three parts piece outline.
void SnapPairs(TBits& Mask, const std::vector<float>& Body, int Size) {
    for (int Top = 0; Top + 2 <= Size; Top += 2)
        for (int Left = 0; Left + 2 <= Size; Left += 2) {
            const int Cells[4] = {Top * Size + Left, Top * Size + Left + 1, (Top + 1) * Size + Left,
                                  (Top + 1) * Size + Left + 1};
            // Pattern 0 is clear, 1 to 4 lack one corner, 5 is whole.
            auto Error = [&](int Pattern) {
                double Sum = 0;
                for (int k = 0; k < 4; ++k) {
                    bool Set = Pattern == 5 || (Pattern >= 1 && Pattern - 1 != k);
                    Sum += std::abs((Set ? 1.0 : 0.0) - Body[Cells[k]]);
                }
                // A cut corner must earn its place, or straight edges turn ragged.
                return Sum + (Pattern >= 1 && Pattern <= 4 ? CornerPenalty : 0.0);
            };
            int Best = 0;
            for (int Pattern = 1; Pattern <= 5; ++Pattern)
                if (Error(Pattern) < Error(Best)) Best = Pattern;
            for (int k = 0; k < 4; ++k) Mask[Cells[k]] = Best == 5 || (Best >= 1 && Best - 1 != k);
        }
}

// The piece's pixels: coverage thresholded, then snapped so that halving twice blends little
// background into the piece's edge.
TBits SnappedMask(std::vector<float> Body, int Size) {
    ClearThinQuads(Body, Size);
    TBits Mask(Body.size());
    for (size_t i = 0; i < Mask.size(); ++i) Mask[i] = Body[i] >= 0.5f;
    SnapPairs(Mask, Body, Size);
    return Mask;
}

// Chessboard distance of each mask pixel to the nearest clear pixel or the image's edge.
std::vector<int> EdgeDistance(const TBits& Mask, int Size) {
    std::vector<int> Dist(Mask.size(), 0);
    std::deque<int> Queue;
    for (int i = 0; i < Size * Size; ++i)
        if (!Mask[i]) Queue.push_back(i);
    auto Inside = [Size](int x, int y) { return x >= 0 && y >= 0 && x < Size && y < Size; };
    for (int i = 0; i < Size * Size; ++i) {
        int x = i % Size, y = i / Size;
        bool Edge = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
        if (Mask[i] && Edge) Dist[i] = 1, Queue.push_back(i);
    }
    while (!Queue.empty()) {
        int i = Queue.front();
        Queue.pop_front();
        int x = i % Size, y = i / Size;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int j = (y + dy) * Size + x + dx;
                if (!Inside(x + dx, y + dy) || !Mask[j] || Dist[j]) continue;
                Dist[j] = Dist[i] + 1;
                Queue.push_back(j);
            }
    }
    return Dist;
}

// Light falls from the upper left: 0 at the top-left corner, 1 at the bottom-right one.
double Shade(int x, int y, int Size) {
    return (0.3 * x + 0.7 * y) / Size;
}

const QRgb WhiteLit = qRgb(255, 253, 244), WhiteShadow = qRgb(212, 198, 170);
const QRgb WhiteInk = qRgb(24, 20, 16);
const QRgb BlackLit = qRgb(96, 90, 84), BlackShadow = qRgb(26, 24, 22);
const QRgb BlackMark = qRgb(228, 222, 208), BlackRim = qRgb(156, 150, 142);
const QRgb BlackEdge = qRgb(8, 8, 8);

// Shaded ground colour of a white piece at (x, y) of a Size-pixel square.
QRgb WhiteFill(int x, int y, int Size) {
    return Mix(WhiteLit, WhiteShadow, Shade(x, y, Size));
}

// Colour of pixel i at (x, y) of a white piece; Edge is its distance to the background.
QRgb WhitePixel(const TPieceCoverage& C, int i, int x, int y, int Edge) {
    QRgb Fill = WhiteFill(x, y, C.Size);
    double Ink = Edge <= 2 ? 1.0 : C.Lines[i];
    return Mix(Fill, WhiteInk, Ink);
}

// Colour of pixel i at (x, y) of a black piece; Edge is its distance to the background.
QRgb BlackPixel(const TPieceCoverage& C, int i, int x, int y, int Edge) {
    if (Edge <= 1) return BlackEdge;
    QRgb Body = Mix(BlackLit, BlackShadow, Shade(x, y, C.Size));
    Body = Mix(Body, BlackRim, C.Rim[i]);
    return Mix(Body, BlackMark, C.Marks[i]);
}

} // namespace

TPieceArtist::TPieceArtist(const QString& FontFile) : Font(FontFile, 1000) {
    if (!IsValid()) return;
    double MaxWidth = 0;
    for (int Kind = 0; Kind < 6; ++Kind) {
        QRectF Box = Glyph(Kind, true).boundingRect();
        MaxHeight = std::max(MaxHeight, Box.height());
        MaxWidth = std::max(MaxWidth, Box.width());
    }
    Scale = std::min(0.92 / MaxHeight, 0.92 / MaxWidth);
}

bool TPieceArtist::IsValid() const {
    if (!Font.isValid()) return false;
    for (int Kind = 0; Kind < 6; ++Kind)
        if (Glyph(Kind, true).isEmpty() || Glyph(Kind, false).isEmpty()) return false;
    return true;
}

QPainterPath TPieceArtist::Glyph(int Kind, bool White) const {
    char32_t Code = 0x2654 + GlyphOffset[Kind] + (White ? 0 : 6);
    QList<quint32> Indexes = Font.glyphIndexesForString(QString::fromUcs4(&Code, 1));
    if (Indexes.isEmpty() || Indexes[0] == 0) return {};
    return Font.pathForGlyph(Indexes[0]);
}

QTransform TPieceArtist::Placement(int Kind, int Size, int Area) const {
    QRectF Box = Glyph(Kind, true).boundingRect();
    double s = Scale * Area;
    // The base sits on a line that stays a pixel boundary in the half and quarter images.
    int Step = Size >= 48 ? 4 : 1;
    double Bottom = std::round((Area + MaxHeight * s) / 2 / Step) * Step;
    QTransform Map;
    // Centred on the cell: at most a quarter pixel off centre in the quarter image too.
    Map.translate(Size / 2, Bottom);
    Map.scale(s, s);
    Map.translate(-Box.center().x(), -Box.bottom());
    return Map;
}

TPieceCoverage TPieceArtist::Cover(int Kind, int Size, int Area) const {
    int Side = Size * Supersample;
    QTransform Map = Placement(Kind, Size, Area) * QTransform::fromScale(Supersample, Supersample);
    TBits Lines = RenderBits(Glyph(Kind, true), Map, Side);
    TBits Body = ReachFromBorder(Lines, Side);
    for (auto& b : Body) b = !b;
    TBits Solid = RenderBits(Glyph(Kind, false), Map, Side);
    TBits Marks = ReachFromBorder(Solid, Side);
    for (size_t i = 0; i < Marks.size(); ++i) Marks[i] = !Marks[i] && !Solid[i];
    float Unit = Supersample * Area / 72.0f;
    // The font's lines are heavy for a small piece: thin each side by a fraction of a pixel.
    TBits Thin = Band(InnerDistance(Lines, Side), LineThinning * Unit, 1e9f);
    std::vector<float> Inside = InnerDistance(Body, Side);
    // The light edge of the black pieces runs just inside the dark outer line.
    TBits Rim = Band(Inside, 1.3f * Unit, 2.2f * Unit);
    TBits Outline = Band(Inside, 0.0f, 1.1f * Supersample);
    return {Size,
            Coverage(Body, Size),
            Coverage(Thin, Size),
            Coverage(Marks, Size),
            Coverage(Rim, Size),
            Coverage(Outline, Size)};
}

QImage TPieceArtist::DrawKeyed(int Kind, bool White, int Size, QRgb Background) const {
    // Pieces are laid out in the part of the cell that survives two halvings.
    int Area = Size / 2 / 2 * 4;
    TPieceCoverage C = Cover(Kind, Size, Area);
    TBits Mask = SnappedMask(C.Body, Size);
    std::vector<int> Edge = EdgeDistance(Mask, Size);
    QImage Image(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int i = y * Size + x;
            QRgb Colour = !Mask[i] ? Background
                          : White  ? WhitePixel(C, i, x, y, Edge[i])
                                   : BlackPixel(C, i, x, y, Edge[i]);
            Image.setPixel(x, y, Colour);
        }
    return Image;
}

QImage TPieceArtist::DrawSmooth(int Kind, bool White, int Size) const {
    TPieceCoverage C = Cover(Kind, Size, Size);
    // A small piece is drawn hard-edged and a little bolder: smoothing would blur its few
    // pixels into a smudge and lose its thinnest strokes.
    bool Small = Size < 24;
    TBits Mask(C.Body.size());
    for (size_t i = 0; i < Mask.size(); ++i) Mask[i] = C.Body[i] >= 0.3f;
    std::vector<int> Edge = EdgeDistance(Mask, Size);
    QImage Image(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int i = y * Size + x;
            int Alpha = static_cast<int>(std::lround(255 * (Small ? Mask[i] : C.Body[i])));
            QRgb Colour = White ? WhitePixel(C, i, x, y, 3) : BlackPixel(C, i, x, y, 3);
            if (Small)
                Colour = White ? Mix(WhiteFill(x, y, Size), WhiteInk, Edge[i] <= 1)
                               : BlackPixel(C, i, x, y, Edge[i]);
            Image.setPixel(x, y, qRgba(qRed(Colour), qGreen(Colour), qBlue(Colour), Alpha));
        }
    return Image;
}
