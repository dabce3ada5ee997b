// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// To the nearest integer in extended precision, halves to the even neighbour.
// Values beyond the 64-bit range saturate.
long long roundHalfEven(long double x);

} // namespace platform
