// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QtTest>
#include <vector>

#include "AccessibilityOn.h"
#include "Announcer.h"

namespace {

// The notices shown, by the name screen readers read when the event came.
std::vector<QString> Shown;

void Catch(QAccessibleEvent* Event) {
    if (Event->type() != QAccessible::ObjectShow || !qobject_cast<TAnnouncer*>(Event->object()))
        return;
    Shown.push_back(Event->accessibleInterface()->text(QAccessible::Name));
}

} // namespace

class AnnouncerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(AccessibilityOn::Catch(Catch)); }
    void isAHiddenNotification();
    void eachSayIsShownWithItsText();
};

// Screen readers find it among the window's parts; nobody sees it or tabs to it.
void AnnouncerTest::isAHiddenNotification() {
    QWidget window;
    auto* announcer = new TAnnouncer(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!announcer->isVisible());
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->parent(), QAccessible::queryAccessibleInterface(&window));
    QVERIFY(iface->text(QAccessible::Name).isEmpty());
    QVERIFY(announcer->Text().isEmpty());
}

// Every Say is an event, the same text twice too, and the name read at the event is the new
// text.
void AnnouncerTest::eachSayIsShownWithItsText() {
    QWidget window;
    auto* announcer = new TAnnouncer(&window);
    Shown.clear();
    const std::vector<QString> said{QStringLiteral("Чёрные: E7-E5"),
                                    QStringLiteral("Чёрные: G8-F6"),
                                    QStringLiteral("Чёрные: G8-F6")};
    for (const QString& text : said) announcer->Say(text);
    QCOMPARE(Shown, said);
    QCOMPARE(announcer->Text(), QStringLiteral("Чёрные: G8-F6"));
    QVERIFY(!announcer->isVisible());
}

QTEST_MAIN(AnnouncerTest)
#include "AnnouncerTest.moc"
