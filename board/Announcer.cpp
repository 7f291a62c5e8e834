// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The notification role for every TAnnouncer.
QAccessibleInterface* AnnouncerFactory(const QString&, QObject* Object) {
    auto* announcer = qobject_cast<TAnnouncer*>(Object);
    return announcer ? new QAccessibleWidget(announcer, QAccessible::Notification) : nullptr;
}

// Lets screen readers see every announcer as a notification; the first one installs it.
void InstallAccessibleFactory() {
    static const bool installed = (QAccessible::installFactory(AnnouncerFactory), true);
    Q_UNUSED(installed);
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* Parent) : QWidget(Parent) {
    InstallAccessibleFactory();
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TAnnouncer::Say(const QString& Text) {
    setAccessibleName(Text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
