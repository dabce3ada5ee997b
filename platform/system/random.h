// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's random numbers: a 32-bit linear congruential generator, reseeded
// from the time of day.

#include <QtGlobal>
#include <functional>

namespace platform {

// seed := seed * 134775813 + 1 (mod 2^32); then the upper 32 bits of
// seed * n, both taken unsigned. 0 <= result < n for n > 0.
qint32 Random(qint32 n);
// Reseeds with the UTC time of day in milliseconds.
void Randomize();

quint32 randSeed();
void setRandSeed(quint32 seed);

// Milliseconds since midnight, UTC. Tests fix it; nullptr restores the clock.
using TimeOfDaySource = std::function<qint32()>;
void setTimeOfDaySource(TimeOfDaySource source);
qint32 timeOfDayMs();

} // namespace platform
