// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a double click from pressing a button that its own first click
// brought up. The second press of a double click (within the system's
// double-click interval and distance of the first press) is dropped, with
// its release, when it lands on a button that was not shown at the first
// press: the player never saw that button. Every other press, and the
// keyboard, pass untouched.

#include <QAbstractButton>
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

    // The press that would begin a double click.
    bool havePress_ = false;
    ulong pressTime_ = 0;
    QPointF pressAt_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QList<QPointer<QAbstractButton>> shownAtPress_;
    // A dropped press whose release is still to come.
    Qt::MouseButton dropping_ = Qt::NoButton;
};

} // namespace platform
