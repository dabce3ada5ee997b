// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/windowkeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Filters the events of a window and its controls so that the keyboard keeps working. A key press
// that reaches the window may click the focused button; the hiding of a control that holds the
// focus queues refocus, which walks the tab order for a new holder. keepKeyboardInReach finds or
// makes the window's filter, owned by the window, and hands it the order through follow.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    void follow(const QList<QWidget*>& tabOrder)
    {
        tabOrder_ = {tabOrder.begin(), tabOrder.end()};
        for (QWidget* w : tabOrder)
            w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::KeyPress)
            return clickFocusedButton(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Hide && watched != window_) {
            QWidget* focus = window_->focusWidget();
            auto* hidden = static_cast<QWidget*>(watched);
            // Hiding a panel also takes the focus from a control inside it, hence the ancestor
            // test.
            if (focus && (focus == hidden || hidden->isAncestorOf(focus)))
                refocusLater();
        }
        return false;
    }

private:
    // Keys a button leaves alone come on to the window.
    bool clickFocusedButton(QKeyEvent* e)
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // The numeric pad's Enter carries KeypadModifier, so that flag is masked out; with Shift,
        // Ctrl or Alt held the key passes on unhandled.
        if (!enter || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(window_->focusWidget());
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

    // After the handler that hid the control, which may show others.
    void refocusLater()
    {
        // A handler that hides several controls still queues a single refocus.
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &WindowKeys::refocus, Qt::QueuedConnection);
    }

    void refocus()
    {
        pending_ = false;
        QWidget* focus = window_->focusWidget();
        if (focus && focus->isVisible())
            return;
        for (QWidget* w : tabOrder_) {
            // A control deleted since follow was called is a null QPointer here and is skipped.
            if (w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QWidget* window_;
    QList<QPointer<QWidget>> tabOrder_;
    bool pending_ = false;
};

} // namespace

void keepKeyboardInReach(QWidget* window, const QList<QWidget*>& tabOrder)
{
    WindowKeys* keys = nullptr;
    // WindowKeys has no Q_OBJECT macro, so qobject_cast could not tell it apart; dynamic_cast can.
    for (QObject* child : window->children())
        if (auto* own = dynamic_cast<WindowKeys*>(child))
            keys = own;
    if (!keys)
        keys = new WindowKeys(window);
    keys->follow(tabOrder);
}

} // namespace platform
