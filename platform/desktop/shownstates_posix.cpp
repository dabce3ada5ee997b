// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/shownstates.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

// The state change as Qt's own AT-SPI bridge sends its others: on its
// connection to the accessibility bus ("a11y"), from the object's path, so
// that a reader takes it for the application's. Without that connection (no
// reader, or another bridge), nothing is sent.
void tellVisible(QWidget* widget, bool visible)
{
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage changed = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                      QStringLiteral("StateChanged"));
    changed.setArguments({QStringLiteral("visible"), visible ? 1 : 0, 0, QVariant::fromValue(QDBusVariant(0)),
                          QVariant::fromValue(QVariantMap())});
    bus.send(changed);
}

class ShownStates : public QObject {
public:
    ShownStates() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show;
        if ((shown || event->type() == QEvent::Hide) && watched->isWidgetType() && QAccessible::isActive())
            tellVisible(static_cast<QWidget*>(watched), shown);
        return false;
    }
};

} // namespace

void tellShownStates()
{
    [[maybe_unused]] static ShownStates* const states = new ShownStates;
}

} // namespace platform
