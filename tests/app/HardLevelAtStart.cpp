// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into a copy of the program for the tests of its end: as soon as the event loop
// runs, the main window's "Сложный (Crafty)" is chosen, which starts the engine. Then the
// argument --open-about shows the About box over the window, and --report-error shows the
// program's report of an error raised while engine output was handled.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "ConsoleIO.h"

namespace {

// Triggers the action named Name of the first top-level window that has one.
void Trigger(const char* Name) {
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        if (auto* Action = Window->findChild<QAction*>(QString::fromLatin1(Name))) {
            Action->trigger();
            return;
        }
    }
}

// Runs at the application object's construction, before the main window exists.
void ChooseHardLevelOnceRunning() {
    QTimer::singleShot(0, [] {
        Trigger("miLvlHard");
        const QStringList Arguments = QCoreApplication::arguments();
        if (Arguments.contains(QStringLiteral("--open-about"))) Trigger("aAbout");
        if (Arguments.contains(QStringLiteral("--report-error")) && TConsoleIO::ExceptionReport)
            TConsoleIO::ExceptionReport("Ошибка при разборе ответа");
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ChooseHardLevelOnceRunning)
