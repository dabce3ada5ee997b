// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A repeating timer whose ticks run OnTimer through the handler guard.

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class TTimer : public QObject {
public:
    explicit TTimer(QObject* parent = nullptr);

    void setInterval(int ms) { timer_.setInterval(ms); }
    int Interval() const { return timer_.interval(); }
    // Switching on a running timer does not restart its period. Throws
    // EOutOfResources when the system has no timer left; the timer then
    // counts as switched on without ticking.
    void setEnabled(bool on);
    bool Enabled() const { return enabled_; }

    std::function<void()> OnTimer;

    // While driven by hand the timer still runs, but its ticks do nothing:
    // whoever drives it runs OnTimer's work itself, as many times as it means.
    void setDrivenByHand(bool on) { byHand_ = on; }

private:
    QTimer timer_;
    bool enabled_ = false;
    bool byHand_ = false;
};

} // namespace platform
