// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at the modal window a test opens, and closing it whatever the look found.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs Look on the first modal window that opens while it lives, then closes that window
// whatever Look did, so that the test's checks, made after the window has gone, fail
// without leaving a modal loop running.
class TModalWatch : public QObject {
  public:
    bool Seen = false;

    explicit TModalWatch(std::function<void(QWidget*)> Look) {
        connect(&FPoll, &QTimer::timeout, this, [this, Look] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            FPoll.stop();
            Seen = true;
            Look(modal);
            if (!modal->isVisible()) return;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(0);
            else
                modal->close();
        });
        FPoll.start(10);
    }

  private:
    QTimer FPoll;
};
