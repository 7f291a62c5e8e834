// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the real window in benchmarks: White's moves, the user's drag and the timer's ticks.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QtTest>

#include "BoardControl.h"
#include "BoardDrag.h"
#include "ChessThinker2.h"

// White's move as the built-in opponent would choose it; FromX is -1 when none is left.
inline TChessMove WhiteMove(const TChessPosition& Position) {
    TChessThinker2 thinker;
    thinker.Position.Assign(Position);
    TChessMove move{-1, -1, -1, -1, 0};
    thinker.ChooseMove(move);
    return move;
}

// Drags the piece of Move with the left button, as the user does.
inline void Drag(TBoardControl& Board, const TChessMove& Move) {
    DragMove(Board, Move);
}

// Remembers when the window's timer last fired.
class TTickWatch : public QObject {
  public:
    qint64 LastTick = 0;

    TTickWatch(QObject* Watched, const QElapsedTimer& AClock) : FClock(AClock) {
        Watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Timer) LastTick = FClock.nsecsElapsed();
        return false;
    }

  private:
    const QElapsedTimer& FClock;
};
