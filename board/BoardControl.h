// SPDX-License-Identifier: GPL-3.0-or-later
// The chess board on the screen: paints the game's position and takes White's moves.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "BoardKeys.h"
#include "BoardSkin.h"
#include "ChessPosition.h"

class TBoardAccessState;

// The user's last move: the picked square and the target; -1 in all four when none.
struct TLastMove {
    std::int32_t FromX = -1, FromY = -1, ToX = -1, ToY = -1;
};

// Fills its parent and paints the board scaled to its size, row 0 at the bottom. A left
// press picks a White piece that has a legal move; a release over a legal target (or a
// later press and release there) applies the move, raises ComputerToMove and signals
// UserMoved. The game controller reads the state and changes it through the setters.
// The board takes the keyboard focus by Tab and by a click; the keys (TBoardKeys) move a
// focus square, framed once the keyboard is used, click it as the mouse does and play typed
// moves through the same path. What a key does that the screen does not show (a pick, a
// put-back, a refusal and its reason, the pieces, a piece's moves) is told through Say;
// the questions the game answers (the last moves, the game's state) through Asked. While
// the computer is to move the focus moves and the speaking keys work, and picks and typed
// moves are refused aloud. Screen readers see the board as a table of 64 cells
// (TBoardAccessible), which reads what the board hands over (TBoardAccessState).
class TBoardControl : public QWidget {
    Q_OBJECT
  public:
    // Fills Parent (and follows its size), initial position, skin "Marble", no last move.
    explicit TBoardControl(QWidget* Parent);
    ~TBoardControl() override;

    const std::unique_ptr<TBoardSkin> Skin;

    // The game's position, board orientation (White is colour 1).
    const TChessPosition& Position() const { return FPosition; }
    // The position before the user's last move; the initial position before the first.
    const TChessPosition& PositionBeforeMove() const { return FBefore; }
    // The text typed on the board and not yet played or cleared.
    const QString& TypedText() const { return FKeys.Typed(); }
    // The picked square and the target of the user's move; -1 where there is none.
    const TLastMove& LastMove() const { return FLastMove; }
    // True from the user's legal move until ClearLastMove.
    bool ComputerToMove() const { return FComputerToMove; }
    // True while a picked piece follows the pointer.
    bool Dragging() const { return FDragging; }
    // The picked square while a piece is picked up (dragged or clicked); (-1, -1) otherwise.
    TPoint PickedSquare() const;
    // The square the keys work on; E2 at first.
    TPoint FocusSquare() const { return FFocusSquare; }
    // True while the focus frame is drawn: the board has the keyboard focus and got it by
    // Tab, or a key has been pressed on it since a click.
    bool FocusFrameShown() const { return hasFocus() && FKeyboardUsed; }

    // Makes Position the game's position and repaints; the last move is left as it is.
    void SetPosition(const TChessPosition& Position);
    // Loads the named skin ("Marble" or "Wood") and repaints.
    void SetSkin(const QString& Name);
    // Forgets the last move, lowers ComputerToMove and repaints.
    void ClearLastMove();
    // The painted square (X, Y) in control coordinates; the 64 squares tile the control.
    QRect SquareRect(int X, int Y) const;
    // The square painted under Point (control coordinates), or (-1, -1) when the point is
    // off the board or the control is too small to hold 8 x 8 squares.
    TPoint SquareAt(QPointF Point) const;
    // As Space on Square: puts a piece picked there back, or else does what a click there
    // does (a press and a release), and says the pick, or why nothing was picked or moved.
    // Refused aloud while the computer is to move; nothing while a piece is dragged.
    void ClickSquare(TPoint Square);
    // As Enter after Text typed on the board: a square alone with a piece picked is a drop
    // there; a move (MoveEntry::Read) is played as a drop would play it; a square alone that
    // is no move is a click there; anything else is refused aloud with its reason.
    void PlayTyped(const QString& Text);

  signals:
    // The user has made a legal move on the board: ComputerToMove has just been raised.
    void UserMoved();
    // Text should be spoken to a screen reader now.
    void Say(const QString& Text);
    // A key asked what the game knows: TBoardCommand::SpeakLastMoves or SpeakState.
    void Asked(TBoardCommand Command);

  protected:
    // Tiles and pieces, the red frames of the last move, the dragged piece.
    void paintEvent(QPaintEvent* Event) override;
    // A left press picks a White piece that can move; refused while the computer is to move.
    void mousePressEvent(QMouseEvent* Event) override;
    // Follows the pointer and repaints.
    void mouseMoveEvent(QMouseEvent* Event) override;
    // Any release ends the drag; over a legal target of the picked piece it makes the move.
    void mouseReleaseEvent(QMouseEvent* Event) override;
    // Keeps the control the size of its parent.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The board's keys (TBoardKeys); while the computer is to move they change nothing on
    // the board but the focus square.
    void keyPressEvent(QKeyEvent* Event) override;
    // Shows the focus frame when the focus came by Tab; tells a screen reader the square.
    void focusInEvent(QFocusEvent* Event) override;
    // Hides the focus frame unless the window merely went inactive or a menu opened.
    void focusOutEvent(QFocusEvent* Event) override;

  private:
    TChessPosition FPosition;
    TChessPosition FBefore;
    TLastMove FLastMove;
    bool FComputerToMove = false;
    bool FDragging = false;
    // Where the pointer was last seen, control coordinates.
    QPointF FPointer;
    TBoardKeys FKeys;
    TPoint FFocusSquare{4, 1};
    // True when the keyboard has been used since the focus came or the mouse was pressed.
    bool FKeyboardUsed = false;
    // What screen readers are shown; a child of the board.
    TBoardAccessState* const FAccess;

    // True when a legal move of colour 1 starts on (X, Y).
    bool CanPick(int X, int Y) const;
    // True when a legal move goes from the picked square to (X, Y).
    bool CanDrop(int X, int Y) const;
    // Applies LastMove to Position.
    void ApplyLastMove();
    // A left press on Square: picks its piece when a legal move starts there; repaints.
    void PressSquare(TPoint Square);
    // A release on Square: makes the move from the picked square to Square when it is
    // legal, raises ComputerToMove, repaints and signals UserMoved; true when it did.
    bool DropOn(TPoint Square);
    // Makes LastMove, whose piece was picked on Picked before (-1, -1: none), the user's
    // move: applies it, raises ComputerToMove, repaints, tells screen readers and signals
    // UserMoved.
    void FinishMove(TPoint Picked);
    // Puts a picked piece back, saying which; repaints.
    void PutBack();
    // Does what a key's action asks (TBoardKeys); a pick or a move refused aloud while the
    // computer is to move.
    void CarryOut(const TBoardKeyAction& Action, bool AutoRepeat);
    // Moves the focus square to Square; repaints.
    void MoveFocus(TPoint Square);
    // Hands the position and the picked square to screen readers, then tells them the
    // pick's change from PickedBefore and the squares' change from Before.
    void ShowAccess(TPoint PickedBefore, const TChessPosition& Before);
    // Tiles and pieces (the dragged one left out), in painted pixels of Size.
    void DrawBoard(QPainter& Canvas, QSize Size) const;
    // Red outlines around the picked square and the target.
    void DrawMoveFrames(QPainter& Canvas, QSize Size) const;
    // The picked piece centred on the pointer.
    void DrawDraggedPiece(QPainter& Canvas, QSize Size) const;
    // Black, yellow, yellow and black rings inside the focus square, clear of the red frames.
    void DrawFocusFrame(QPainter& Canvas, QSize Size) const;
};
