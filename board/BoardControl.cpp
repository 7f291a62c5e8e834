// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardControl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "ChessThinker.h"

namespace {

constexpr int BoardSquares = 8;
const QColor FrameColor(255, 0, 0);

// Square (x, y) of a board of the given size; row 0 at the bottom.
QRect SquareRectIn(QSize Size, int x, int y) {
    const int w = Size.width(), h = Size.height();
    const int left = x * w / 8, right = (x + 1) * w / 8;
    const int top = (7 - y) * h / 8, bottom = (8 - y) * h / 8;
    return QRect(left, top, right - left, bottom - top);
}

// The column (or row counted from the top) whose span [i * Length / 8, (i + 1) * Length / 8)
// holds Pixel; -1 when none does.
int SpanAt(int Pixel, int Length) {
    if (Pixel < 0 || Pixel >= Length) return -1;
    for (int i = 0; i < BoardSquares; ++i)
        if (Pixel < (i + 1) * Length / BoardSquares) return i;
    return -1;
}

// The legal moves of colour 1 in Position.
TChessMoveArray LegalMovesOf(const TChessPosition& Position) {
    TChessThinker thinker;
    thinker.Position.Assign(Position);
    thinker.LegalMoves();
    return thinker.Moves;
}

} // namespace

TBoardControl::TBoardControl(QWidget* parent) : QWidget(parent), Skin(std::make_unique<TBoardSkin>()) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(colours);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    Skin->LoadSkin(QStringLiteral("Marble"));
    ClearLastMove();
}

TBoardControl::~TBoardControl() = default;

void TBoardControl::SetPosition(const TChessPosition& Position) {
    FPosition.Assign(Position);
    update();
}

void TBoardControl::SetSkin(const QString& Name) {
    Skin->LoadSkin(Name);
    update();
}

void TBoardControl::ClearLastMove() {
    FLastMove = TLastMove{};
    FComputerToMove = false;
    update();
}

QRect TBoardControl::SquareRect(int x, int y) const {
    return SquareRectIn(size(), x, y);
}

qreal TBoardControl::PixelRatio() const {
    return std::max<qreal>(1.0, devicePixelRatioF());
}

QSize TBoardControl::PaintSize() const {
    const qreal ratio = PixelRatio();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

TPoint TBoardControl::SquareAt(QPointF Point) const {
    const QSize size = PaintSize();
    if (size.width() < BoardSquares || size.height() < BoardSquares) return {-1, -1};
    const qreal ratio = PixelRatio();
    const int column = SpanAt(int(std::floor(Point.x() * ratio)), size.width());
    const int line = SpanAt(int(std::floor(Point.y() * ratio)), size.height());
    if (column < 0 || line < 0) return {-1, -1};
    return {column, 7 - line};
}

bool TBoardControl::CanPick(int x, int y) const {
    for (const TChessMove& move : LegalMovesOf(FPosition))
        if (move.FromX == x && move.FromY == y) return true;
    return false;
}

bool TBoardControl::CanDrop(int x, int y) const {
    const TChessMove wanted{FLastMove.FromX, FLastMove.FromY, x, y, 0};
    for (const TChessMove& move : LegalMovesOf(FPosition))
        if (SameSquares(move, wanted)) return true;
    return false;
}

void TBoardControl::ApplyLastMove() {
    FPosition.MakeMove(
        TChessMove{FLastMove.FromX, FLastMove.FromY, FLastMove.ToX, FLastMove.ToY, 0});
}

void TBoardControl::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    if (Event->button() != Qt::LeftButton || FComputerToMove) return;
    Pointer = Event->position();
    const TPoint square = SquareAt(Pointer);
    if (square.X >= 0 && CanPick(square.X, square.Y)) {
        FLastMove.FromX = square.X;
        FLastMove.FromY = square.Y;
        FDragging = true;
    }
    update();
}

void TBoardControl::mouseMoveEvent(QMouseEvent* Event) {
    Event->accept();
    Pointer = Event->position();
    update();
}

// A move repaints at once, so that it shows whole (a castling's rook, a pawn taken en
// passant) with no pointer movement; a drag that ends without one repaints too, so that the
// piece is not left where it was let go. UserMoved is emitted last, when the move is on the
// position and the flag is raised.
void TBoardControl::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
    const bool wasDragging = std::exchange(FDragging, false);
    const TPoint square = SquareAt(Event->position());
    if (square.X >= 0 && CanDrop(square.X, square.Y)) {
        FLastMove.ToX = square.X;
        FLastMove.ToY = square.Y;
        ApplyLastMove();
        FComputerToMove = true;
        update();
        emit UserMoved();
    } else if (wasDragging) {
        update();
    }
}

bool TBoardControl::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == parentWidget() && Event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(Watched, Event);
}

void TBoardControl::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const qreal ratio = PixelRatio();
    if (ratio != 1.0) canvas.scale(1.0 / ratio, 1.0 / ratio);
    const QSize size = PaintSize();
    // The tiles cover the whole control; the red background shows only without a skin.
    if (Skin->CellWidth <= 0 || Skin->CellHeight <= 0)
        canvas.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Window));
    DrawBoard(canvas, size);
    if (FLastMove.FromX >= 0) DrawMoveFrames(canvas, size);
    if (FDragging) DrawDraggedPiece(canvas, size);
}

void TBoardControl::DrawBoard(QPainter& Canvas, QSize Size) const {
    for (int x = 0; x < BoardSquares; ++x)
        for (int y = 0; y < BoardSquares; ++y) {
            const QRect rect = SquareRectIn(Size, x, y);
            Skin->DrawSquare(Canvas, rect, (x + y) % 2 == 1);
            if (FDragging && x == FLastMove.FromX && y == FLastMove.FromY) continue;
            const TChessSquare square = FPosition.GetSquare({x, y});
            if (square.Piece != cpEmpty)
                Skin->DrawPiece(Canvas, rect, square.Piece - 1, square.Color == 1);
        }
}

void TBoardControl::DrawMoveFrames(QPainter& Canvas, QSize Size) const {
    Canvas.setPen(QPen(FrameColor, 0));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(SquareRectIn(Size, FLastMove.FromX, FLastMove.FromY).adjusted(0, 0, -1, -1));
    if (FLastMove.ToX >= 0)
        Canvas.drawRect(SquareRectIn(Size, FLastMove.ToX, FLastMove.ToY).adjusted(0, 0, -1, -1));
}

void TBoardControl::DrawDraggedPiece(QPainter& Canvas, QSize Size) const {
    if (FLastMove.FromX < 0 || FLastMove.FromY < 0) return;
    const TChessSquare square = FPosition.GetSquare({FLastMove.FromX, FLastMove.FromY});
    if (square.Piece == cpEmpty) return;
    const qreal ratio = PixelRatio();
    const int cx = int(std::floor(Pointer.x() * ratio)), cy = int(std::floor(Pointer.y() * ratio));
    const int sw = Size.width() / BoardSquares, sh = Size.height() / BoardSquares;
    const QRect rect(cx - sw / 2, cy - sh / 2, sw, sh);
    Skin->DrawPiece(Canvas, rect, square.Piece - 1, square.Color == 1);
}
