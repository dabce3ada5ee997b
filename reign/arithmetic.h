// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ledger holds 32-bit numbers. Its sums and products are computed in 64
// bits and held at the 32-bit bounds where they would leave them, so a huge
// kingdom stays huge instead of wrapping round to a pauper's.

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace reign {

inline qint32 saturated(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

inline bool fits(qint64 value)
{
    return value == saturated(value);
}

inline QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace reign
