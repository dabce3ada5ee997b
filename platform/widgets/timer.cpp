// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/timer.h"

#include "system/errors.h"
#include "widgets/handler.h"

namespace platform {

TTimer::TTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // OnTimer is looked up at each timeout, so a handler set after the start still runs.
        if (OnTimer && !byHand_)
            runHandler(OnTimer);
    });
}

void TTimer::setEnabled(bool on)
{
    if (!on) {
        timer_.stop();
        enabled_ = false;
        return;
    }
    // Starting a running QTimer would begin its interval anew, so enabling twice leaves the
    // countdown alone.
    if (enabled_)
        return;
    enabled_ = true;
    timer_.start();
    if (!timer_.isActive())
        throw EOutOfResources(QStringLiteral("Not enough timers available"));
}

} // namespace platform
