// SPDX-License-Identifier: GPL-3.0-or-later
// The double-click guard: an application event filter that drops the second
// press of a double click on a button that the first press brought up, and
// the repeats of a held Enter or Space on any button.

#include "widgets/clickguard.h"

#include "widgets/keyrepeat.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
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

// The button a key pressed in a window would press, if any: its focused
// button, which the window keeps also while the application is not the active
// one; or, for Enter in a box, the box's default button.
QAbstractButton* buttonPressedBy(QObject* window, const QKeyEvent& key)
{
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    if (auto* focused = qobject_cast<QAbstractButton*>(top->focusWidget()))
        return focused;
    if (key.key() == Qt::Key_Space || !qobject_cast<QDialog*>(top))
        return nullptr;
    for (QPushButton* button : top->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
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
    listenForKeyRepeats();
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

// A press of a held key repeated by the system: by the system's own word
// where it gives one (systemKeyRepeat), else by Qt's mark, or as a release and
// a press at one moment, which X does not always mark; no hand can do that.
// Qt's screen reader bridge hands keys on without their time (0): such keys
// are told apart by their mark alone.
bool ClickGuard::isRepeat(const QKeyEvent& key)
{
    const bool paired = key.key() == releasedKey_ && key.timestamp() != 0 && key.timestamp() == releaseTime_;
    if (key.type() == QEvent::KeyRelease) {
        releasedKey_ = key.key();
        releaseTime_ = key.timestamp();
        return false;
    }
    return systemKeyRepeat(key).value_or(key.isAutoRepeat() || paired);
}

// A repeat's release goes on: a button pressed by Space clicks on its release
// only if the press that made it down passed.
bool ClickGuard::isRepeatOnButton(QObject* window, const QKeyEvent& key)
{
    const int k = key.key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space)
        return false;
    return isRepeat(key) && buttonPressedBy(window, key);
}

// Where Qt marked a press as a repeat that the system says is pressed afresh
// (Qt's record of the keys down missed a release as the focus moved to a new
// box), the press goes on unmarked in its place, so that a button takes it.
bool ClickGuard::unmarkFreshPress(QObject* window, const QKeyEvent& press)
{
    if (!press.isAutoRepeat() || systemKeyRepeat(press) != false)
        return false;
    QKeyEvent fresh(QEvent::KeyPress, press.key(), press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                    press.nativeModifiers(), press.text(), false, press.count(), press.device());
    fresh.setTimestamp(press.timestamp());
    QCoreApplication::sendEvent(window, &fresh);
    return true;
}

// Presses and keys are judged as the system delivers them to a window, once
// each, before any widget sees them.
bool ClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (unmarkFreshPress(watched, *static_cast<QKeyEvent*>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease: return isRepeatOnButton(watched, *static_cast<QKeyEvent*>(event));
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
