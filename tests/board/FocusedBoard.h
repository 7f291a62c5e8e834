// SPDX-License-Identifier: GPL-3.0-or-later
// A board on the screen with the keyboard's focus, for the keyboard and screen-reader tests.
#pragma once

#include <QWidget>
#include <QtTest>

#include "BoardControl.h"
#include "SkinFixture.h"

// A shown, active panel holding a board with the test skin of 40-pixel cells; the board
// has the keyboard focus, given by Tab.
struct TFocusedBoard {
    QWidget Panel;
    TBoardControl* Board;

    TFocusedBoard() {
        Panel.resize(361, 325);
        Board = new TBoardControl(&Panel);
        Board->Skin->UsePicture(SkinFixture::Picture(40));
        Panel.show();
        Panel.activateWindow();
        if (!QTest::qWaitForWindowActive(&Panel)) qWarning("the panel is not active");
        // The board took the focus when the panel became active; Tab gives it again.
        Board->clearFocus();
        Board->setFocus(Qt::TabFocusReason);
    }
};
