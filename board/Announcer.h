// SPDX-License-Identifier: GPL-3.0-or-later
// Notices that screen readers speak at once, wherever the keyboard focus is.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

// A hidden widget that screen readers see as a notification with a few notices of its own:
// each Say puts its text in the next notice, round, and tells them that notice has appeared,
// which Orca speaks. A screen reader reads a notice's name some time after the event, so a
// notice keeps its text while the next ones are said (a move and the reply that follows it
// at once are both heard). Qt's AT-SPI bridge (6.4) has no announcement of its own; a
// change of name or description reaches Orca without the new text, and text added to a
// widget without the focus is not spoken.
class TAnnouncer : public QWidget {
    Q_OBJECT
  public:
    // The number of notices, said in turn.
    static constexpr int Notices = 8;

    explicit TAnnouncer(QWidget* Parent);

    // The last notice; empty before the first.
    QString Text() const { return accessibleName(); }
    // The text of notice Index (0 .. Notices - 1); empty before it was first said.
    QString Notice(int Index) const {
        return Index >= 0 && Index < Notices ? FNotices[Index] : QString();
    }
    // Makes Text the next notice and has screen readers speak it, even when it is the last
    // one again.
    void Say(const QString& Text);

  private:
    std::array<QString, Notices> FNotices;
    // The notice the next Say fills.
    int FNext = 0;
};
