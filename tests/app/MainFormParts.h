// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's parts as its tests and benchmarks find them: by their object names.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "Announcer.h"
#include "BoardControl.h"

// The board of Window (object name "Board"); null when it has none.
inline TBoardControl* BoardOf(const QObject& Window) {
    return Window.findChild<TBoardControl*>(QStringLiteral("Board"));
}

// The announcer of Window (object name "Announcer"); null when it has none.
inline TAnnouncer* AnnouncerOf(const QObject& Window) {
    return Window.findChild<TAnnouncer*>(QStringLiteral("Announcer"));
}

// The timer of Window's turn hand-off (object name "Timer"); null when it has none.
inline QTimer* TimerOf(const QObject& Window) {
    return Window.findChild<QTimer*>(QStringLiteral("Timer"));
}
