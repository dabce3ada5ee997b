// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock the random numbers are seeded from, standing still at `ms`
// after midnight while the object lives, so that the draws are known.

#include "system/random.h"

namespace fixture {

class FixedClock {
public:
    explicit FixedClock(qint32 ms) { set(ms); }
    ~FixedClock() { platform::setTimeOfDaySource(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void set(qint32 ms)
    {
        platform::setTimeOfDaySource([ms] { return ms; });
    }
};

} // namespace fixture
