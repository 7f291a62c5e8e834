// SPDX-License-Identifier: GPL-3.0-or-later
// Notices that screen readers speak at once, wherever the keyboard focus is.
#pragma once

#include <QWidget>

// A hidden widget that screen readers see as a notification: each Say gives it a new
// name and tells them it has appeared, which Orca speaks and keeps in its list of
// notifications. Qt's AT-SPI bridge (6.4) has no announcement of its own; a change of
// name or description reaches Orca without the new text, and text added to a widget
// without the focus is not spoken.
class TAnnouncer : public QWidget {
    Q_OBJECT
  public:
    explicit TAnnouncer(QWidget* Parent);

    // The last notice; empty before the first.
    QString Text() const { return accessibleName(); }
    // Makes Text the notice and has screen readers speak it, even when it is the last one
    // again.
    void Say(const QString& Text);
};
