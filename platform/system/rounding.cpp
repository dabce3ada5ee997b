// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/rounding.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace platform {

long long roundHalfEven(long double x)
{
    constexpr long double lo = static_cast<long double>(std::numeric_limits<long long>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<long long>::max());
    if (std::isnan(x))
        return 0;
    if (x <= lo)
        return std::numeric_limits<long long>::min();
    if (x >= hi)
        return std::numeric_limits<long long>::max();
    // nearbyint rounds in the current mode, which is to nearest, ties to even.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyint(x);
    std::fesetround(mode);
    return static_cast<long long>(r);
}

} // namespace platform
