// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/announcer.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The notification: no widget behind it, so it is never drawn nor focused;
// it is the window's only in being told of as shown.
class NotificationAccessible : public QAccessibleInterface {
public:
    // Call before the event is sent: a reader that hears of the event asks this object for its
    // name and window.
    void say(QWidget* window, const QString& text)
    {
        window_ = window;
        text_ = text;
    }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }

    // Places the notification under its window in the accessible tree, though the window does not
    // list it as a child.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    // The notification outlives the windows it speaks for; once one is destroyed this turns null,
    // and window() gives null as well.
    QPointer<QWidget> window_;
    QString text_;
};

} // namespace

// One object serves every text, so a new text replaces the last. While an Unheard lives, its
// handler swallows this event too.
void sayNow(QWidget* window, const QString& text)
{
    // Registered once; the registry owns it from then on.
    static NotificationAccessible* const notification = [] {
        auto* n = new NotificationAccessible;
        QAccessible::registerAccessibleInterface(n);
        return n;
    }();
    notification->say(window, text);
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// Installing a handler returns the one before it, kept here for the destructor. The empty handler
// drops each event.
Unheard::Unheard() : previous_(QAccessible::installUpdateHandler([](QAccessibleEvent*) {}))
{
}

Unheard::~Unheard()
{
    // Puts back what was found at construction, so nested objects must end in reverse order, as
    // scopes do.
    QAccessible::installUpdateHandler(previous_);
}

} // namespace platform
