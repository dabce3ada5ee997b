// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game's fuzz targets share: the check that ends the run when a
// property breaks, and the mark for code that only reads the rules again.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz

// A second reading of the rules is not what is being tried: it gives the
// fuzzer no coverage to chase and costs no time tracing its comparisons.
#define FUZZ_REFERENCE __attribute__((no_sanitize("coverage")))
