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
    QImage canvas(Side, Side, QImage::Format_Grayscale8);
    canvas.fill(0);
    QPainter painter(&canvas);
    painter.setTransform(Map);
    painter.fillPath(Path, QColor(255, 255, 255));
    painter.end();
    TBits bits(static_cast<size_t>(Side) * Side);
    for (int y = 0; y < Side; ++y) {
        const uchar* line = canvas.constScanLine(y);
        for (int x = 0; x < Side; ++x) bits[y * Side + x] = line[x] >= 128;
    }
    return bits;
}

// Marks the clear pixels that are reachable from the square's border through clear pixels.
TBits ReachFromBorder(const TBits& Bits, int Side) {
    TBits reached(Bits.size(), 0);
    std::deque<int> waiting;
    auto visit = [&](int X, int Y) {
        int i = Y * Side + X;
        if (X < 0 || Y < 0 || X >= Side || Y >= Side || Bits[i] || reached[i]) return;
        reached[i] = 1;
        waiting.push_back(i);
    };
    for (int k = 0; k < Side; ++k) visit(k, 0), visit(k, Side - 1), visit(0, k), visit(Side - 1, k);
    while (!waiting.empty()) {
        int i = waiting.front();
        waiting.pop_front();
        int x = i % Side, y = i / Side;
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    return reached;
}

// One pass of a chamfer distance: each set pixel takes the smallest neighbour distance plus
// the step's cost, from the neighbours already visited (Forward: above and to the left).
void ChamferPass(std::vector<int>& D, int Side, bool Forward) {
    static const int Steps[4][3] = {{-1, 0, 3}, {0, -1, 3}, {-1, -1, 4}, {1, -1, 4}};
    int sign = Forward ? 1 : -1;
    for (int n = 0; n < Side * Side; ++n) {
        int i = Forward ? n : Side * Side - 1 - n;
        if (!D[i]) continue;
        int x = i % Side, y = i / Side;
        for (const auto& step : Steps) {
            int nx = x + sign * step[0], ny = y + sign * step[1];
            bool outside = nx < 0 || ny < 0 || nx >= Side || ny >= Side;
            D[i] = std::min(D[i], (outside ? 0 : D[ny * Side + nx]) + step[2]);
        }
    }
}

// Approximate distance, in supersamples, of each set pixel to the nearest clear one or the
// square's border (3-4 chamfer distance divided by 3); clear pixels get 0.
std::vector<float> InnerDistance(const TBits& Bits, int Side) {
    std::vector<int> d(Bits.size());
    for (size_t i = 0; i < Bits.size(); ++i) d[i] = Bits[i] ? 1 << 28 : 0;
    ChamferPass(d, Side, true);
    ChamferPass(d, Side, false);
    std::vector<float> result(Bits.size());
    for (size_t i = 0; i < Bits.size(); ++i) result[i] = d[i] / 3.0f;
    return result;
}

// Set pixels whose inner distance lies in [Near, Far).
TBits Band(const std::vector<float>& Distance, float Near, float Far) {
    TBits bits(Distance.size());
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = Distance[i] >= Near && Distance[i] < Far;
    return bits;
}

// Fraction of set supersamples in each pixel of a Size x Size square.
std::vector<float> Coverage(const TBits& Bits, int Size) {
    int side = Size * Supersample;
    std::vector<float> result(static_cast<size_t>(Size) * Size, 0.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (Bits[y * side + x]) result[(y / Supersample) * Size + x / Supersample] += 1.0f;
    for (float& c : result) c /= Supersample * Supersample;
    return result;
}

// Sum of Values over the Block x Block cell at (Left, Top) of a Size-pixel square.
template <typename T>
double BlockSum(const std::vector<T>& Values, int Size, int Left, int Top, int Block) {
    double sum = 0;
    for (int y = Top; y < Top + Block; ++y)
        for (int x = Left; x < Left + Block; ++x) sum += Values[y * Size + x];
    return sum;
}

// Clears the Block x Block cell at (Left, Top).
void ClearBlock(std::vector<float>& Values, int Size, int Left, int Top, int Block) {
    for (int y = Top; y < Top + Block; ++y)
        for (int x = Left; x < Left + Block; ++x) Values[y * Size + x] = 0;
}

// Drops the piece from each 4 x 4 cell that it covers less than three pixels' worth, so that
// the quarter image has few pixels that are mostly background blended with a little piece.
void ClearThinQuads(std::vector<float>& Body, int Size) {
    for (int top = 0; top + 4 <= Size; top += 4)
        for (int left = 0; left + 4 <= Size; left += 4)
            if (BlockSum(Body, Size, left, top, 4) < 3.0) ClearBlock(Body, Size, left, top, 4);
}

// Fills each 2 x 2 cell with the pattern closest to the piece's coverage among those that
// halve into a clean pixel: clear, whole, or whole but one corner. A pixel of the half image
// that meets the background is then at least three parts piece outline.
void SnapPairs(TBits& Mask, const std::vector<float>& Body, int Size) {
    for (int top = 0; top + 2 <= Size; top += 2)
        for (int left = 0; left + 2 <= Size; left += 2) {
            const int cells[4] = {top * Size + left, top * Size + left + 1, (top + 1) * Size + left,
                                  (top + 1) * Size + left + 1};
            // Pattern 0 is clear, 1 to 4 lack one corner, 5 is whole.
            auto error = [&](int Pattern) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    bool set = Pattern == 5 || (Pattern >= 1 && Pattern - 1 != k);
                    sum += std::abs((set ? 1.0 : 0.0) - Body[cells[k]]);
                }
                // A cut corner must earn its place, or straight edges turn ragged.
                return sum + (Pattern >= 1 && Pattern <= 4 ? CornerPenalty : 0.0);
            };
            int best = 0;
            for (int pattern = 1; pattern <= 5; ++pattern)
                if (error(pattern) < error(best)) best = pattern;
            for (int k = 0; k < 4; ++k) Mask[cells[k]] = best == 5 || (best >= 1 && best - 1 != k);
        }
}

// The piece's pixels: coverage thresholded, then snapped so that halving twice blends little
// background into the piece's edge.
TBits SnappedMask(std::vector<float> Body, int Size) {
    ClearThinQuads(Body, Size);
    TBits mask(Body.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = Body[i] >= 0.5f;
    SnapPairs(mask, Body, Size);
    return mask;
}

// Chessboard distance of each mask pixel to the nearest clear pixel or the image's edge.
std::vector<int> EdgeDistance(const TBits& Mask, int Size) {
    std::vector<int> dist(Mask.size(), 0);
    std::deque<int> queue;
    for (int i = 0; i < Size * Size; ++i)
        if (!Mask[i]) queue.push_back(i);
    auto inside = [Size](int X, int Y) { return X >= 0 && Y >= 0 && X < Size && Y < Size; };
    for (int i = 0; i < Size * Size; ++i) {
        int x = i % Size, y = i / Size;
        bool edge = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
        if (Mask[i] && edge) dist[i] = 1, queue.push_back(i);
    }
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        int x = i % Size, y = i / Size;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int j = (y + dy) * Size + x + dx;
                if (!inside(x + dx, y + dy) || !Mask[j] || dist[j]) continue;
                dist[j] = dist[i] + 1;
                queue.push_back(j);
            }
    }
    return dist;
}

// Light falls from the upper left: 0 at the top-left corner, 1 at the bottom-right one.
double Shade(int X, int Y, int Size) {
    return (0.3 * X + 0.7 * Y) / Size;
}

const QRgb WhiteLit = qRgb(255, 253, 244), WhiteShadow = qRgb(212, 198, 170);
const QRgb WhiteInk = qRgb(24, 20, 16);
const QRgb BlackLit = qRgb(96, 90, 84), BlackShadow = qRgb(26, 24, 22);
const QRgb BlackMark = qRgb(228, 222, 208), BlackRim = qRgb(156, 150, 142);
const QRgb BlackEdge = qRgb(8, 8, 8);

// Shaded ground colour of a white piece at (X, Y) of a Size-pixel square.
QRgb WhiteFill(int X, int Y, int Size) {
    return Mix(WhiteLit, WhiteShadow, Shade(X, Y, Size));
}

// Colour of pixel I at (X, Y) of a white piece; Edge is its distance to the background.
QRgb WhitePixel(const TPieceCoverage& C, int I, int X, int Y, int Edge) {
    QRgb fill = WhiteFill(X, Y, C.Size);
    double ink = Edge <= 2 ? 1.0 : C.Lines[I];
    return Mix(fill, WhiteInk, ink);
}

// Colour of pixel I at (X, Y) of a black piece; Edge is its distance to the background.
QRgb BlackPixel(const TPieceCoverage& C, int I, int X, int Y, int Edge) {
    if (Edge <= 1) return BlackEdge;
    QRgb body = Mix(BlackLit, BlackShadow, Shade(X, Y, C.Size));
    body = Mix(body, BlackRim, C.Rim[I]);
    return Mix(body, BlackMark, C.Marks[I]);
}

} // namespace

TPieceArtist::TPieceArtist(const QString& FontFile) : FOnt(FontFile, 1000) {
    if (!IsValid()) return;
    double maxWidth = 0;
    for (int kind = 0; kind < 6; ++kind) {
        QRectF box = Glyph(kind, true).boundingRect();
        FMaxHeight = std::max(FMaxHeight, box.height());
        maxWidth = std::max(maxWidth, box.width());
    }
    FScale = std::min(0.92 / FMaxHeight, 0.92 / maxWidth);
}

bool TPieceArtist::IsValid() const {
    if (!FOnt.isValid()) return false;
    for (int kind = 0; kind < 6; ++kind)
        if (Glyph(kind, true).isEmpty() || Glyph(kind, false).isEmpty()) return false;
    return true;
}

QPainterPath TPieceArtist::Glyph(int Kind, bool White) const {
    char32_t code = 0x2654 + GlyphOffset[Kind] + (White ? 0 : 6);
    QList<quint32> indexes = FOnt.glyphIndexesForString(QString::fromUcs4(&code, 1));
    if (indexes.isEmpty() || indexes[0] == 0) return {};
    return FOnt.pathForGlyph(indexes[0]);
}

QTransform TPieceArtist::Placement(int Kind, int Size, int Area) const {
    QRectF box = Glyph(Kind, true).boundingRect();
    double s = FScale * Area;
    // The base sits on a line that stays a pixel boundary in the half and quarter images.
    int step = Size >= 48 ? 4 : 1;
    double bottom = std::round((Area + FMaxHeight * s) / 2 / step) * step;
    QTransform map;
    // Centred on the cell: at most a quarter pixel off centre in the quarter image too.
    map.translate(Size / 2, bottom);
    map.scale(s, s);
    map.translate(-box.center().x(), -box.bottom());
    return map;
}

TPieceCoverage TPieceArtist::Cover(int Kind, int Size, int Area) const {
    int side = Size * Supersample;
    QTransform map = Placement(Kind, Size, Area) * QTransform::fromScale(Supersample, Supersample);
    TBits lines = RenderBits(Glyph(Kind, true), map, side);
    TBits body = ReachFromBorder(lines, side);
    for (auto& b : body) b = !b;
    TBits solid = RenderBits(Glyph(Kind, false), map, side);
    TBits marks = ReachFromBorder(solid, side);
    for (size_t i = 0; i < marks.size(); ++i) marks[i] = !marks[i] && !solid[i];
    float unit = Supersample * Area / 72.0f;
    // The font's lines are heavy for a small piece: thin each side by a fraction of a pixel.
    TBits thin = Band(InnerDistance(lines, side), LineThinning * unit, 1e9f);
    std::vector<float> inside = InnerDistance(body, side);
    // The light edge of the black pieces runs just inside the dark outer line.
    TBits rim = Band(inside, 1.3f * unit, 2.2f * unit);
    TBits outline = Band(inside, 0.0f, 1.1f * Supersample);
    return {Size,
            Coverage(body, Size),
            Coverage(thin, Size),
            Coverage(marks, Size),
            Coverage(rim, Size),
            Coverage(outline, Size)};
}

QImage TPieceArtist::DrawKeyed(int Kind, bool White, int Size, QRgb Background) const {
    // Pieces are laid out in the part of the cell that survives two halvings.
    int area = Size / 2 / 2 * 4;
    TPieceCoverage c = Cover(Kind, Size, area);
    TBits mask = SnappedMask(c.Body, Size);
    std::vector<int> edge = EdgeDistance(mask, Size);
    QImage image(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int i = y * Size + x;
            QRgb colour = !mask[i] ? Background
                          : White  ? WhitePixel(c, i, x, y, edge[i])
                                   : BlackPixel(c, i, x, y, edge[i]);
            image.setPixel(x, y, colour);
        }
    return image;
}

QImage TPieceArtist::DrawSmooth(int Kind, bool White, int Size) const {
    TPieceCoverage c = Cover(Kind, Size, Size);
    // A small piece is drawn hard-edged and a little bolder: smoothing would blur its few
    // pixels into a smudge and lose its thinnest strokes.
    bool small = Size < 24;
    TBits mask(c.Body.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = c.Body[i] >= 0.3f;
    std::vector<int> edge = EdgeDistance(mask, Size);
    QImage image(Size, Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            int i = y * Size + x;
            int alpha = static_cast<int>(std::lround(255 * (small ? mask[i] : c.Body[i])));
            QRgb colour = White ? WhitePixel(c, i, x, y, 3) : BlackPixel(c, i, x, y, 3);
            if (small)
                colour = White ? Mix(WhiteFill(x, y, Size), WhiteInk, edge[i] <= 1)
                               : BlackPixel(c, i, x, y, edge[i]);
            image.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    return image;
}
