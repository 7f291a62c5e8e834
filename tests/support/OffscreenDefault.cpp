// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program with windows: with no platform chosen, Qt draws
// offscreen, so the program runs the same by hand without a display as under CTest.
#include <QByteArray>
#include <QtGlobal>

namespace {

// Chooses the offscreen platform before main creates the application object.
const bool OffscreenChosen =
    qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");

} // namespace
