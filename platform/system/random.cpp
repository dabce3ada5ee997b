// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/random.h"

#include <QDateTime>
#include <QTime>

namespace platform {

namespace {
quint32 g_seed = 0;
TimeOfDaySource g_timeOfDay;
} // namespace

// Steps the shared seed, even for n = 0, then keeps the high half of seed times n, giving 0 to n -
// 1 for positive n: seed 1 becomes 134775814, and Random(100) returns 3.
qint32 Random(qint32 n)
{
    g_seed = g_seed * 134775813u + 1u;
    return qint32(quint32((quint64(g_seed) * quint64(quint32(n))) >> 32));
}

void Randomize()
{
    g_seed = quint32(timeOfDayMs());
}

quint32 randSeed()
{
    return g_seed;
}

void setRandSeed(quint32 seed)
{
    g_seed = seed;
}

void setTimeOfDaySource(TimeOfDaySource source)
{
    g_timeOfDay = std::move(source);
}

qint32 timeOfDayMs()
{
    // With no source set, the UTC clock is read.
    if (g_timeOfDay)
        return g_timeOfDay();
    const QTime t = QDateTime::currentDateTimeUtc().time();
    return ((t.hour() * 60 + t.minute()) * 60 + t.second()) * 1000 + t.msec();
}

} // namespace platform
