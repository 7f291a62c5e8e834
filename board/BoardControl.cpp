// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardControl.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "BoardAccessible.h"
#include "ChessThinker.h"

namespace {

constexpr int BoardSquares = 8;
const QColor FrameColor(255, 0, 0);
// The focus frame: two light rings between two dark ones, starting this many device
// pixels (at a ratio of 1) inside the square.
const QColor FocusDark(0, 0, 0), FocusLight(255, 255, 0);
constexpr int FocusInset = 2, FocusRings = 4;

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

// Lets screen readers see every board as a table; the first board installs it.
void InstallAccessibleFactory() {
    static const bool installed = (QAccessible::installFactory(TBoardAccessible::Factory), true);
    Q_UNUSED(installed);
}

// True when focus leaves for a moment only: the window went inactive or a menu opened.
bool FocusLeavesForAMoment(Qt::FocusReason Reason) {
    return Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason ||
           Reason == Qt::MenuBarFocusReason;
}

} // namespace

TBoardControl::TBoardControl(QWidget* parent)
    : QWidget(parent), Skin(std::make_unique<TBoardSkin>()) {
    InstallAccessibleFactory();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(colours);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    Skin->LoadSkin(QStringLiteral("Marble"));
    ClearLastMove();
}

TBoardControl::~TBoardControl() = default;

void TBoardControl::SetPosition(const TChessPosition& Position) {
    const TChessPosition before = FPosition;
    FPosition.Assign(Position);
    update();
    TBoardAccessible::NotifySquares(this, before);
}

void TBoardControl::SetSkin(const QString& Name) {
    Skin->LoadSkin(Name);
    update();
}

void TBoardControl::ClearLastMove() {
    const TPoint picked = PickedSquare();
    FLastMove = TLastMove{};
    FComputerToMove = false;
    update();
    TBoardAccessible::NotifyPick(this, picked, PickedSquare());
}

TPoint TBoardControl::PickedSquare() const {
    if (FLastMove.FromX < 0 || FLastMove.ToX >= 0) return {-1, -1};
    return {FLastMove.FromX, FLastMove.FromY};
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

void TBoardControl::PressSquare(TPoint Square) {
    const TPoint picked = PickedSquare();
    if (Square.X >= 0 && CanPick(Square.X, Square.Y)) {
        FLastMove.FromX = Square.X;
        FLastMove.FromY = Square.Y;
        FDragging = true;
    }
    update();
    TBoardAccessible::NotifyPick(this, picked, PickedSquare());
}

// The move shows whole at once (a castling's rook, a pawn taken en passant), since no
// pointer movement may come to repaint it. UserMoved is emitted last, when the move is on
// the position and the flag is raised.
bool TBoardControl::DropOn(TPoint Square) {
    if (Square.X < 0 || !CanDrop(Square.X, Square.Y)) return false;
    const TPoint picked = PickedSquare();
    const TChessPosition before = FPosition;
    FLastMove.ToX = Square.X;
    FLastMove.ToY = Square.Y;
    ApplyLastMove();
    FComputerToMove = true;
    update();
    TBoardAccessible::NotifyPick(this, picked, PickedSquare());
    TBoardAccessible::NotifySquares(this, before);
    emit UserMoved();
    return true;
}

void TBoardControl::PutBack() {
    const TPoint picked = PickedSquare();
    if (picked.X < 0 || FDragging || FComputerToMove) return;
    FLastMove = TLastMove{};
    update();
    TBoardAccessible::NotifyPick(this, picked, PickedSquare());
}

void TBoardControl::ClickSquare(TPoint Square) {
    if (FComputerToMove || FDragging || Square.X < 0 || Square.X > 7 || Square.Y < 0 ||
        Square.Y > 7)
        return;
    if (PickedSquare() == Square) {
        PutBack();
        return;
    }
    PressSquare(Square);
    FDragging = false;
    DropOn(Square);
}

void TBoardControl::MoveFocus(TPoint Square) {
    if (Square == FFocusSquare) return;
    FFocusSquare = Square;
    update();
    TBoardAccessible::NotifyFocus(this);
}

// A press puts the focus square where it lands and hides the focus frame.
void TBoardControl::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    if (Event->button() != Qt::LeftButton || FComputerToMove) return;
    Pointer = Event->position();
    FKeyboardUsed = false;
    const TPoint square = SquareAt(Pointer);
    if (square.X >= 0) MoveFocus(square);
    PressSquare(square);
}

void TBoardControl::mouseMoveEvent(QMouseEvent* Event) {
    Event->accept();
    Pointer = Event->position();
    update();
}

// A drag that ends without a move repaints too, so that the piece is not left where it
// was let go; other releases change nothing on the screen.
void TBoardControl::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
    const bool wasDragging = std::exchange(FDragging, false);
    if (!DropOn(SquareAt(Event->position())) && wasDragging) update();
}

// Space and Enter held down do not repeat their click.
void TBoardControl::keyPressEvent(QKeyEvent* Event) {
    const TBoardKeyAction action =
        Keys.Read(Event->key(), Event->modifiers(), Event->text(), FFocusSquare);
    if (action.Command == TBoardCommand::None) {
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
    if (FComputerToMove) {
        Keys.Reset();
        return;
    }
    if (!FKeyboardUsed) {
        FKeyboardUsed = true;
        update();
    }
    switch (action.Command) {
    case TBoardCommand::Focus:
        MoveFocus(action.Square);
        break;
    case TBoardCommand::Click:
        if (!Event->isAutoRepeat()) ClickSquare(FFocusSquare);
        break;
    case TBoardCommand::PutBack:
        PutBack();
        break;
    default:
        break;
    }
}

// The window sends the board's own focus event after this handler; the cell's follows it,
// so that a screen reader ends on the square.
void TBoardControl::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    if (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason)
        FKeyboardUsed = true;
    QMetaObject::invokeMethod(
        this, [this] { TBoardAccessible::NotifyFocus(this); }, Qt::QueuedConnection);
}

void TBoardControl::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    if (!FocusLeavesForAMoment(Event->reason())) FKeyboardUsed = false;
    Keys.Reset();
    update();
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
    if (FocusFrameShown()) DrawFocusFrame(canvas, size);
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

// Each ring is one unit wide, a unit being the device pixels of one control pixel.
void TBoardControl::DrawFocusFrame(QPainter& Canvas, QSize Size) const {
    const QRect square = SquareRectIn(Size, FFocusSquare.X, FFocusSquare.Y);
    const int unit = std::max(1, qRound(PixelRatio()));
    const QColor rings[FocusRings] = {FocusDark, FocusLight, FocusLight, FocusDark};
    Canvas.setBrush(Qt::NoBrush);
    for (int inset = FocusInset * unit; inset < (FocusInset + FocusRings) * unit; ++inset) {
        const QRect ring = square.adjusted(inset, inset, -inset - 1, -inset - 1);
        if (ring.width() < 2 || ring.height() < 2) return;
        Canvas.setPen(QPen(rings[inset / unit - FocusInset], 0));
        Canvas.drawRect(ring);
    }
}
