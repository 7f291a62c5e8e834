// SPDX-License-Identifier: GPL-3.0-or-later
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>

namespace {

// One notice of an announcer: a notification named after its text.
class TNoticeAccessible : public QAccessibleInterface {
  public:
    TNoticeAccessible(TAnnouncer* AAnnouncer, int AIndex)
        : FAnnouncer(AAnnouncer), FIndex(AIndex) {}

    // FAnnouncer is a QPointer, so it turns null by itself when the widget is destroyed. A notice
    // that is still held then reports itself invalid, and the other methods that use the announcer
    // test the pointer first.
    bool isValid() const override { return !FAnnouncer.isNull(); }
    // With no QObject behind it, a notice is not found or released by Qt through an object, so
    // TAnnouncerAccessible registers and deletes it by hand.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return FAnnouncer ? FAnnouncer->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return FAnnouncer ? QAccessible::queryAccessibleInterface(FAnnouncer.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Type) const override {
        // The text is looked up when asked for, not stored here, so a reader that asks late gets
        // whatever the slot holds by then.
        return Type == QAccessible::Name && FAnnouncer ? FAnnouncer->Notice(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        state.invalid = FAnnouncer.isNull();
        return state;
    }

  private:
    QPointer<TAnnouncer> FAnnouncer;
    int FIndex;
};

// An announcer: a notification named after the last notice, with the notices as children,
// made when first asked for and kept as long as it lives.
class TAnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit TAnnouncerAccessible(TAnnouncer* Announcer)
        : QAccessibleWidget(Announcer, QAccessible::Notification) {}
    ~TAnnouncerAccessible() override {
        // Deleting through the id takes the notice out of Qt's cache as well as freeing it; a
        // plain delete would leave the cache with a dangling pointer.
        for (TNoticeAccessible* notice : FChildren)
            if (notice) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(notice));
    }

    int childCount() const override { return TAnnouncer::Notices; }
    QAccessibleInterface* child(int Index) const override {
        if (Index < 0 || Index >= TAnnouncer::Notices) return nullptr;
        // Registration gives the notice the id that the destructor uses, and keeping the pointer
        // means later calls return the same object for the same index.
        if (!FChildren[Index]) {
            FChildren[Index] = new TNoticeAccessible(static_cast<TAnnouncer*>(widget()), Index);
            QAccessible::registerAccessibleInterface(FChildren[Index]);
        }
        return FChildren[Index];
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        // Searches only the notices already made and creates none; a null Child matches nothing
        // and gives -1.
        for (int i = 0; i < TAnnouncer::Notices; ++i)
            if (FChildren[i] && FChildren[i] == Child) return i;
        return -1;
    }

  private:
    mutable std::array<TNoticeAccessible*, TAnnouncer::Notices> FChildren{};
};

// The notification role for every TAnnouncer.
QAccessibleInterface* AnnouncerFactory(const QString&, QObject* Object) {
    auto* announcer = qobject_cast<TAnnouncer*>(Object);
    // Returning null for other classes lets Qt go on to its other factories.
    return announcer ? new TAnnouncerAccessible(announcer) : nullptr;
}

// Lets screen readers see every announcer as a notification; the first one installs it.
void InstallAccessibleFactory() {
    // A function's static is initialised once, so further announcers do not install the factory
    // again.
    static const bool installed = (QAccessible::installFactory(AnnouncerFactory), true);
    Q_UNUSED(installed);
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* Parent) : QWidget(Parent) {
    InstallAccessibleFactory();
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    // Hiding explicitly keeps the widget hidden when its parent is shown.
    hide();
}

void TAnnouncer::Say(const QString& Text) {
    const int index = FNext;
    // The slots are used as a ring: with 8 notices, filling slot 7 sets FNext back to 0, and a
    // text survives the next seven calls.
    FNext = (FNext + 1) % Notices;
    // The text must be in its slot before the event goes out, since a listener may ask for the
    // name while handling it.
    FNotices[index] = Text;
    setAccessibleName(Text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    // The event names the widget plus a child index, which Qt resolves through child(), making the
    // notice if needed. Saying the same text twice uses two different slots, so each is a fresh
    // appearance.
    shown.setChild(index);
    QAccessible::updateAccessibility(&shown);
}
