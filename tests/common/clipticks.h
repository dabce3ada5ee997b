// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip player's frames moved on by hand: one tick of its own timer, as
// the event loop would deliver it. Tests that use it never spin the loop for
// a frame, so no tick comes from the clock and a busy machine changes nothing.

#include "platform/animate.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

namespace clipticks {

inline QTimer* timerOf(platform::TAnimate& clip)
{
    return clip.findChild<QTimer*>();
}

// One frame further, as the playing clip's timer would take it.
inline void tick(platform::TAnimate& clip)
{
    QTimer* timer = timerOf(clip);
    QVERIFY(timer && timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

} // namespace clipticks
