// SPDX-License-Identifier: GPL-3.0-or-later
// Accessibility switched on without a screen reader, so that the events that would reach
// one go to a test's update handler (offscreen, Qt delivers them only while it is on).
#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace AccessibilityOn {

// Sends every accessibility event to Handler from now on; false when the platform has no
// accessibility to switch on.
inline bool Catch(QAccessible::UpdateHandler Handler) {
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (!platform) return false;
    QAccessible::installUpdateHandler(Handler);
    platform->setActive(true);
    return QAccessible::isActive();
}

} // namespace AccessibilityOn
