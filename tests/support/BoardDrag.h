// SPDX-License-Identifier: GPL-3.0-or-later
// The user's drag on the board, for tests and benchmarks that play through the window.
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "BoardControl.h"

// One mouse event of the left button, sent straight to the board at the centre of square
// (X, Y); the button is held for presses and moves.
inline void SendBoardMouse(TBoardControl& Board, QEvent::Type Type, int X, int Y) {
    const QPoint at = Board.SquareRect(X, Y).center();
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(Type, QPointF(at), QPointF(Board.mapToGlobal(at)), button, held, {});
    QApplication::sendEvent(&Board, &event);
}

// The user drags the piece of Move to its target with the left button, as the user does
// (shown or not); true when the board took the move.
inline bool DragMove(TBoardControl& Board, const TChessMove& Move) {
    SendBoardMouse(Board, QEvent::MouseButtonPress, Move.FromX, Move.FromY);
    SendBoardMouse(Board, QEvent::MouseMove, Move.ToX, Move.ToY);
    SendBoardMouse(Board, QEvent::MouseButtonRelease, Move.ToX, Move.ToY);
    return Board.ComputerToMove();
}
