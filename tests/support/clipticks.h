// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip player's frames moved on by hand, a step at a time as its timer
// takes them. Tests that use it never spin the loop for
// a frame, so no tick comes from the clock and a busy machine changes nothing.

#include "widgets/animate.h"

#include <QtTest>

namespace clipticks {

// One frame further, as the playing clip's timer would take it.
inline void tick(platform::TAnimate& clip)
{
    QVERIFY(clip.Active());
    clip.advance();
}

} // namespace clipticks
