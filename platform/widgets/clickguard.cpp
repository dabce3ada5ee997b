// SPDX-License-Identifier: GPL-3.0-or-later
// The double-click guard: an application event filter that drops the second
// press of a double click, and the repeats of a held key, on a button that
// the first press brought up.

#include "widgets/clickguard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The widget a window of the system shows, if any.
QWidget* widgetOf(QObject* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// The button under a point of a window, if any.
QAbstractButton* buttonAt(QObject* window, QPointF at)
{
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    for (QWidget* w = top->childAt(at.toPoint()); w && w != top; w = w->parentWidget())
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button;
    return nullptr;
}

// The button a key pressed in a window goes to, if any: its focused widget,
// which the window keeps also while the application is not the active one.
QAbstractButton* focusedButton(QObject* window)
{
    QWidget* top = widgetOf(window);
    return top ? qobject_cast<QAbstractButton*>(top->focusWidget()) : nullptr;
}

QList<QPointer<QAbstractButton>> shownButtons()
{
    QList<QPointer<QAbstractButton>> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible())
                shown << button;
    }
    return shown;
}

} // namespace

ClickGuard::ClickGuard(QObject* parent) : QObject(parent)
{
}

void ClickGuard::install()
{
    static QPointer<ClickGuard> installed;
    if (installed || !qApp)
        return;
    installed = new ClickGuard(qApp);
    qApp->installEventFilter(installed);
}

bool ClickGuard::isSecondPress(const QMouseEvent& press) const
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = press.globalPosition() - pressAt_;
    const int distance = hints->mouseDoubleClickDistance();
    return havePress_ && press.button() == pressButton_
           && press.timestamp() - pressTime_ < ulong(hints->mouseDoubleClickInterval()) && qAbs(moved.x()) <= distance
           && qAbs(moved.y()) <= distance;
}

// The system repeats a held key as a release and a press at one moment, which
// it does not always mark as a repeat; no hand can do that.
bool ClickGuard::isRepeatOnNewButton(QObject* window, const QKeyEvent& key)
{
    const int k = key.key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space)
        return false;
    // Qt's screen reader bridge hands keys on without their time (0): such
    // keys are told apart by their repeat mark alone.
    const bool repeat = key.isAutoRepeat()
                        || (k == releasedKey_ && key.timestamp() != 0 && key.timestamp() == releaseTime_);
    if (key.type() == QEvent::KeyRelease) {
        releasedKey_ = k;
        releaseTime_ = key.timestamp();
    } else if (!repeat) {
        shownAtKey_ = shownButtons();
    }
    if (!repeat)
        return false;
    QAbstractButton* button = focusedButton(window);
    return button && !shownAtKey_.contains(button);
}

// Presses and keys are judged as the system delivers them to a window, once
// each, before any widget sees them.
bool ClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return isRepeatOnNewButton(watched, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (isSecondPress(*press)) {
            havePress_ = false; // a third press begins a new double click
            QAbstractButton* target = buttonAt(watched, press->position());
            if (target && !shownAtPress_.contains(target)) {
                dropping_ = press->button();
                return true;
            }
            return false;
        }
        havePress_ = true;
        pressTime_ = press->timestamp();
        pressAt_ = press->globalPosition();
        pressButton_ = press->button();
        shownAtPress_ = shownButtons();
        return false;
    }
    case QEvent::MouseButtonDblClick: return dropping_ != Qt::NoButton;
    case QEvent::MouseButtonRelease:
        if (dropping_ == static_cast<QMouseEvent*>(event)->button()) {
            dropping_ = Qt::NoButton;
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace platform
