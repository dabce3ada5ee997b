// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a double click from pressing a button that its own first click
// brought up. The second press of a double click (within the system's
// double-click interval and distance of the first press) is dropped, with
// its release, when it lands on a button that was not shown at the first
// press: the player never saw that button. The keyboard's twin: Enter or
// Space held down never presses a button its first press brought up; the
// key's repeats are dropped while the focus is on such a button. Every other
// press, and every key pressed afresh, pass untouched.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

namespace platform {

class ClickGuard : public QObject {
public:
    // Watches every window of the application from now on; the application
    // owns the guard. Installed once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ClickGuard(QObject* parent);
    bool isSecondPress(const QMouseEvent& press) const;
    bool isRepeat(const QKeyEvent& key);
    bool unmarkFreshPress(QObject* window, const QKeyEvent& press);
    bool isRepeatOnButton(QObject* window, const QKeyEvent& key);

    // The press that would begin a double click.
    bool havePress_ = false;
    ulong pressTime_ = 0;
    QPointF pressAt_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QList<QPointer<QAbstractButton>> shownAtPress_;
    // A dropped press whose release is still to come.
    Qt::MouseButton dropping_ = Qt::NoButton;
    // The last release of Enter or Space.
    int releasedKey_ = 0;
    quint64 releaseTime_ = 0;
};

} // namespace platform
