// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardControl.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "BoardAccessState.h"
#include "BoardAccessible.h"
#include "BoardGeometry.h"
#include "MoveEntry.h"
#include "MoveSpeech.h"
#include "SquareNames.h"
#include "WhiteMoves.h"

namespace {

constexpr int BoardSquares = 8;
const QColor FrameColor(255, 0, 0);
// The focus frame: two light rings between two dark ones, starting this many device
// pixels (at a ratio of 1) inside the square.
const QColor FocusDark(0, 0, 0), FocusLight(255, 255, 0);
constexpr int FocusInset = 2, FocusRings = 4;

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

TBoardControl::TBoardControl(QWidget* Parent)
    : QWidget(Parent), Skin(std::make_unique<TBoardSkin>()), FAccess(new TBoardAccessState(this)) {
    InstallAccessibleFactory();
    FAccess->SetFocusSquare(FFocusSquare);
    connect(FAccess, &TBoardAccessState::Pressed, this, &TBoardControl::ClickSquare);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(colours);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (Parent) {
        Parent->installEventFilter(this);
        setGeometry(Parent->rect());
    }
    Skin->LoadSkin(QStringLiteral("Marble"));
    FBefore = FPosition;
    ClearLastMove();
}

TBoardControl::~TBoardControl() = default;

void TBoardControl::SetPosition(const TChessPosition& Position) {
    const TChessPosition before = FPosition;
    FPosition.Assign(Position);
    update();
    ShowAccess(PickedSquare(), before);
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
    ShowAccess(picked, FPosition);
}

TPoint TBoardControl::PickedSquare() const {
    if (FLastMove.FromX < 0 || FLastMove.ToX >= 0) return {-1, -1};
    return {FLastMove.FromX, FLastMove.FromY};
}

QRect TBoardControl::SquareRect(int X, int Y) const {
    return BoardGeometry::SquareRect(size(), X, Y);
}

TPoint TBoardControl::SquareAt(QPointF Point) const {
    return BoardGeometry::SquareAt(*this, Point);
}

bool TBoardControl::CanPick(int X, int Y) const {
    for (const TChessMove& move : WhiteMoves::Legal(FPosition))
        if (move.FromX == X && move.FromY == Y) return true;
    return false;
}

bool TBoardControl::CanDrop(int X, int Y) const {
    const TChessMove wanted{FLastMove.FromX, FLastMove.FromY, X, Y, 0};
    for (const TChessMove& move : WhiteMoves::Legal(FPosition))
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
    ShowAccess(picked, FPosition);
}

// The move shows whole at once (a castling's rook, a pawn taken en passant), since no
// pointer movement may come to repaint it. UserMoved is emitted last, when the move is on
// the position and the flag is raised.
bool TBoardControl::DropOn(TPoint Square) {
    if (Square.X < 0 || !CanDrop(Square.X, Square.Y)) return false;
    const TPoint picked = PickedSquare();
    FLastMove.ToX = Square.X;
    FLastMove.ToY = Square.Y;
    FinishMove(picked);
    return true;
}

void TBoardControl::FinishMove(TPoint Picked) {
    FBefore = FPosition;
    ApplyLastMove();
    FComputerToMove = true;
    update();
    ShowAccess(Picked, FBefore);
    emit UserMoved();
}

void TBoardControl::PutBack() {
    const TPoint picked = PickedSquare();
    if (picked.X < 0 || FDragging || FComputerToMove) return;
    FLastMove = TLastMove{};
    update();
    ShowAccess(picked, FPosition);
    //: Said when a picked piece is put back: the square and the piece, "E2, белая пешка".
    emit Say(
        tr("фигура возвращена: %1").arg(SquareNames::Cell(picked, FPosition.GetSquare(picked))));
}

// A press on another White piece that can move picks it instead; a press on any other
// square tries the drop there.
void TBoardControl::ClickSquare(TPoint Square) {
    if (FDragging || Square.X < 0 || Square.X > 7 || Square.Y < 0 || Square.Y > 7) return;
    if (FComputerToMove) {
        emit Say(tr("ход компьютера"));
        return;
    }
    const TPoint picked = PickedSquare();
    if (picked == Square) {
        PutBack();
        return;
    }
    PressSquare(Square);
    FDragging = false;
    if (DropOn(Square)) return;
    const TPoint now = PickedSquare();
    if (now != picked)
        //: Said when a piece is picked up: the square and the piece, "E2, белая пешка".
        emit Say(tr("взята фигура: %1").arg(SquareNames::Cell(now, FPosition.GetSquare(now))));
    else if (picked.X >= 0)
        emit Say(MoveSpeech::DropRefusal(FPosition, picked, Square));
    else
        emit Say(MoveSpeech::PickRefusal(FPosition, Square));
}

// The pick, if any, gives way to the typed move.
void TBoardControl::PlayTyped(const QString& Text) {
    if (FComputerToMove || FDragging) {
        if (FComputerToMove) emit Say(tr("ход компьютера"));
        return;
    }
    const bool square = MoveEntry::IsSquare(Text);
    if (square && PickedSquare().X >= 0) {
        ClickSquare(FFocusSquare);
        return;
    }
    const TMoveEntry entry = MoveEntry::Read(Text, FPosition);
    if (entry.Fault == TEntryFault::None) {
        const TPoint picked = PickedSquare();
        FLastMove = TLastMove{entry.Move.FromX, entry.Move.FromY, entry.Move.ToX, entry.Move.ToY};
        FinishMove(picked);
    } else if (square) {
        ClickSquare(FFocusSquare);
    } else {
        emit Say(MoveSpeech::EntryRefusal(entry));
    }
}

void TBoardControl::MoveFocus(TPoint Square) {
    if (Square == FFocusSquare) return;
    FFocusSquare = Square;
    update();
    FAccess->SetFocusSquare(Square);
    TBoardAccessible::NotifyFocus(*FAccess);
}

void TBoardControl::ShowAccess(TPoint PickedBefore, const TChessPosition& Before) {
    FAccess->Show(FPosition, PickedSquare());
    TBoardAccessible::NotifyPick(*FAccess, PickedBefore, PickedSquare());
    TBoardAccessible::NotifySquares(*FAccess, Before);
}

// A press puts the focus square where it lands and hides the focus frame.
void TBoardControl::mousePressEvent(QMouseEvent* Event) {
    Event->accept();
    if (Event->button() != Qt::LeftButton || FComputerToMove) return;
    FPointer = Event->position();
    FKeyboardUsed = false;
    const TPoint square = SquareAt(FPointer);
    if (square.X >= 0) MoveFocus(square);
    PressSquare(square);
}

void TBoardControl::mouseMoveEvent(QMouseEvent* Event) {
    Event->accept();
    FPointer = Event->position();
    update();
}

// A drag that ends without a move repaints too, so that the piece is not left where it
// was let go; other releases change nothing on the screen.
void TBoardControl::mouseReleaseEvent(QMouseEvent* Event) {
    Event->accept();
    const bool wasDragging = std::exchange(FDragging, false);
    if (!DropOn(SquareAt(Event->position())) && wasDragging) update();
}

void TBoardControl::keyPressEvent(QKeyEvent* Event) {
    const TBoardKeyAction action =
        FKeys.Read(Event->key(), Event->modifiers(), Event->text(), FFocusSquare);
    if (action.Command == TBoardCommand::None) {
        QWidget::keyPressEvent(Event);
        return;
    }
    Event->accept();
    if (!FKeyboardUsed) {
        FKeyboardUsed = true;
        update();
    }
    CarryOut(action, Event->isAutoRepeat());
}

// Space and Enter held down do not repeat their click or move. Typing and Backspace say
// nothing: a screen reader speaks the keys as they are pressed.
void TBoardControl::CarryOut(const TBoardKeyAction& Action, bool AutoRepeat) {
    switch (Action.Command) {
    case TBoardCommand::Focus:
        MoveFocus(Action.Square);
        break;
    case TBoardCommand::Click:
        if (!AutoRepeat) ClickSquare(FFocusSquare);
        break;
    case TBoardCommand::PutBack:
        PutBack();
        break;
    case TBoardCommand::Play:
        if (!AutoRepeat) PlayTyped(Action.Text);
        break;
    case TBoardCommand::Clear:
        emit Say(tr("набранный ход стёрт"));
        break;
    case TBoardCommand::SpeakPieces:
        emit Say(MoveSpeech::Pieces(FPosition));
        break;
    case TBoardCommand::SpeakMoves:
        if (FComputerToMove)
            emit Say(tr("ход компьютера"));
        else
            emit Say(MoveSpeech::MovesOf(FPosition, FFocusSquare));
        break;
    case TBoardCommand::SpeakLastMoves:
    case TBoardCommand::SpeakState:
        emit Asked(Action.Command);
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
        this, [this] { TBoardAccessible::NotifyFocus(*FAccess); }, Qt::QueuedConnection);
}

void TBoardControl::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    if (!FocusLeavesForAMoment(Event->reason())) FKeyboardUsed = false;
    FKeys.Reset();
    update();
}

bool TBoardControl::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == parentWidget() && Event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(Watched, Event);
}

void TBoardControl::paintEvent(QPaintEvent*) {
    QPainter canvas(this);
    const qreal ratio = BoardGeometry::PixelRatio(*this);
    if (ratio != 1.0) canvas.scale(1.0 / ratio, 1.0 / ratio);
    const QSize size = BoardGeometry::PaintSize(*this);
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
            const QRect rect = BoardGeometry::SquareRect(Size, x, y);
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
    Canvas.drawRect(
        BoardGeometry::SquareRect(Size, FLastMove.FromX, FLastMove.FromY).adjusted(0, 0, -1, -1));
    if (FLastMove.ToX >= 0)
        Canvas.drawRect(
            BoardGeometry::SquareRect(Size, FLastMove.ToX, FLastMove.ToY).adjusted(0, 0, -1, -1));
}

void TBoardControl::DrawDraggedPiece(QPainter& Canvas, QSize Size) const {
    if (FLastMove.FromX < 0 || FLastMove.FromY < 0) return;
    const TChessSquare square = FPosition.GetSquare({FLastMove.FromX, FLastMove.FromY});
    if (square.Piece == cpEmpty) return;
    const qreal ratio = BoardGeometry::PixelRatio(*this);
    const int cx = int(std::floor(FPointer.x() * ratio)),
              cy = int(std::floor(FPointer.y() * ratio));
    const int sw = Size.width() / BoardSquares, sh = Size.height() / BoardSquares;
    const QRect rect(cx - sw / 2, cy - sh / 2, sw, sh);
    Skin->DrawPiece(Canvas, rect, square.Piece - 1, square.Color == 1);
}

// Each ring is one unit wide, a unit being the device pixels of one control pixel.
void TBoardControl::DrawFocusFrame(QPainter& Canvas, QSize Size) const {
    const QRect square = BoardGeometry::SquareRect(Size, FFocusSquare.X, FFocusSquare.Y);
    const int unit = std::max(1, qRound(BoardGeometry::PixelRatio(*this)));
    const QColor rings[FocusRings] = {FocusDark, FocusLight, FocusLight, FocusDark};
    Canvas.setBrush(Qt::NoBrush);
    for (int inset = FocusInset * unit; inset < (FocusInset + FocusRings) * unit; ++inset) {
        const QRect ring = square.adjusted(inset, inset, -inset - 1, -inset - 1);
        if (ring.width() < 2 || ring.height() < 2) return;
        Canvas.setPen(QPen(rings[inset / unit - FocusInset], 0));
        Canvas.drawRect(ring);
    }
}
