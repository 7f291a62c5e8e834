// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QtTest>
#include <vector>

#include "AccessibilityOn.h"
#include "Announcer.h"

namespace {

// The notices shown, by the name screen readers read when the event came, and the objects
// the events named.
std::vector<QString> Shown;
std::vector<QAccessibleInterface*> ShownObjects;

void Catch(QAccessibleEvent* Event) {
    if (Event->type() != QAccessible::ObjectShow || !qobject_cast<TAnnouncer*>(Event->object()))
        return;
    Shown.push_back(Event->accessibleInterface()->text(QAccessible::Name));
    ShownObjects.push_back(Event->accessibleInterface());
}

} // namespace

class AnnouncerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(AccessibilityOn::Catch(Catch)); }
    void IsAHiddenNotification();
    void EachSayIsShownWithItsText();
    void ANoticeKeepsItsTextWhileTheNextAreSaid();
};

// Screen readers find it among the window's parts; nobody sees it or tabs to it.
void AnnouncerTest::IsAHiddenNotification() {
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
void AnnouncerTest::EachSayIsShownWithItsText() {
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

// A screen reader reads a notice's name after the event: a move's notice said just before
// the reply's is still there to read, and so are the notices of a whole turn of them.
void AnnouncerTest::ANoticeKeepsItsTextWhileTheNextAreSaid() {
    QWidget window;
    auto* announcer = new TAnnouncer(&window);
    ShownObjects.clear();
    for (int i = 0; i < TAnnouncer::Notices; ++i)
        announcer->Say(QStringLiteral("notice %1").arg(i));
    QCOMPARE(ShownObjects.size(), std::size_t(TAnnouncer::Notices));
    for (int i = 0; i < TAnnouncer::Notices; ++i) {
        QCOMPARE(ShownObjects[i]->text(QAccessible::Name), QStringLiteral("notice %1").arg(i));
        QCOMPARE(ShownObjects[i]->role(), QAccessible::Notification);
        QCOMPARE(ShownObjects[i]->parent(), QAccessible::queryAccessibleInterface(announcer));
    }
    // The next turn begins with the first notice again.
    announcer->Say(QStringLiteral("again"));
    QCOMPARE(ShownObjects.back(), ShownObjects.front());
    QCOMPARE(ShownObjects[0]->text(QAccessible::Name), QStringLiteral("again"));
    QCOMPARE(ShownObjects[1]->text(QAccessible::Name), QStringLiteral("notice 1"));
}

QTEST_MAIN(AnnouncerTest)
#include "AnnouncerTest.moc"
