// SPDX-License-Identifier: GPL-3.0-or-later
// The chess board on the screen: paints the game's position and takes White's moves.
#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "BoardSkin.h"
#include "ChessPosition.h"

// The user's last move: the picked square and the target; -1 in all four when none.
struct TLastMove {
    std::int32_t FromX = -1, FromY = -1, ToX = -1, ToY = -1;
};

// Fills its parent and paints the board scaled to its size, row 0 at the bottom. A left
// press picks a White piece that has a legal move; a release over a legal target (or a
// later press and release there) applies the move, raises ComputerToMove and signals
// UserMoved. The game controller reads the state and changes it through the setters.
class TBoardControl : public QWidget {
    Q_OBJECT
  public:
    // Fills parent (and follows its size), initial position, skin "Marble", no last move.
    explicit TBoardControl(QWidget* parent);
    ~TBoardControl() override;

    const std::unique_ptr<TBoardSkin> Skin;

    // The game's position, board orientation (White is colour 1).
    const TChessPosition& Position() const { return FPosition; }
    // The picked square and the target of the user's move; -1 where there is none.
    const TLastMove& LastMove() const { return FLastMove; }
    // True from the user's legal move until ClearLastMove.
    bool ComputerToMove() const { return FComputerToMove; }
    // True while a picked piece follows the pointer.
    bool Dragging() const { return FDragging; }

    // Makes Position the game's position and repaints; the last move is left as it is.
    void SetPosition(const TChessPosition& Position);
    // Loads the named skin ("Marble" or "Wood") and repaints.
    void SetSkin(const QString& Name);
    // Forgets the last move, lowers ComputerToMove and repaints.
    void ClearLastMove();
    // The painted square (x, y) in control coordinates; the 64 squares tile the control.
    QRect SquareRect(int x, int y) const;
    // The square painted under Point (control coordinates), or (-1, -1) when the point is
    // off the board or the control is too small to hold 8 x 8 squares.
    TPoint SquareAt(QPointF Point) const;

  signals:
    // The user has made a legal move on the board: ComputerToMove has just been raised.
    void UserMoved();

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

  private:
    TChessPosition FPosition;
    TLastMove FLastMove;
    bool FComputerToMove = false;
    bool FDragging = false;
    // Where the pointer was last seen, control coordinates.
    QPointF Pointer;

    // The screen pixels per control pixel used to paint and hit-test.
    qreal PixelRatio() const;
    // The control's size in the pixels that are painted.
    QSize PaintSize() const;
    // True when a legal move of colour 1 starts on (x, y).
    bool CanPick(int x, int y) const;
    // True when a legal move goes from the picked square to (x, y).
    bool CanDrop(int x, int y) const;
    // Applies LastMove to Position.
    void ApplyLastMove();
    // Tiles and pieces (the dragged one left out), in painted pixels of Size.
    void DrawBoard(QPainter& Canvas, QSize Size) const;
    // Red outlines around the picked square and the target.
    void DrawMoveFrames(QPainter& Canvas, QSize Size) const;
    // The picked piece centred on the pointer.
    void DrawDraggedPiece(QPainter& Canvas, QSize Size) const;
};
