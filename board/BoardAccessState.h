// SPDX-License-Identifier: GPL-3.0-or-later
// What the board shows to a screen reader, as the board hands it over: the position, the
// focus square and the picked square.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ChessPosition.h"

// A child of the board widget, which sets it whenever what it shows changes and then
// notifies its accessible table (TBoardAccessible); a widget with this child is seen as that
// table, and the table and its cells read this state and the plain widget, never the board
// itself. A cell's Press goes back to the board as Pressed.
class TBoardAccessState : public QObject {
    Q_OBJECT
  public:
    // The state of ABoard, as its child: the initial position, focus square E2, nothing picked.
    explicit TBoardAccessState(QWidget* ABoard) : QObject(ABoard), FBoard(ABoard) {}

    // The board widget; null once it is gone.
    QWidget* Board() const { return FBoard; }
    // The position the board shows.
    const TChessPosition& Position() const { return FPosition; }
    // The square the board's keys work on.
    TPoint FocusSquare() const { return FFocusSquare; }
    // The picked square; (-1, -1) when none.
    TPoint PickedSquare() const { return FPickedSquare; }
    // True while the board has the keyboard focus.
    bool Focused() const { return FBoard && FBoard->hasFocus(); }

    // Takes the position and the picked square the board now shows.
    void Show(const TChessPosition& Position, TPoint Picked) {
        FPosition = Position;
        FPickedSquare = Picked;
    }
    // Takes the board's new focus square.
    void SetFocusSquare(TPoint Square) { FFocusSquare = Square; }
    // Asks the board to click Square as Space does.
    void Press(TPoint Square) { emit Pressed(Square); }

  signals:
    // A screen reader pressed the cell of Square.
    void Pressed(TPoint Square);

  private:
    QPointer<QWidget> FBoard;
    TChessPosition FPosition;
    TPoint FFocusSquare{4, 1};
    TPoint FPickedSquare{-1, -1};
};
