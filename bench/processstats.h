// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the start-up and memory benchmarks read about their own process:
// msSinceProcessStart(), peakRssKb(), sharedLibraryCount(), each asked of the
// system the benchmark runs on.

#ifdef _WIN32
#include "processstats_win.h"
#else
#include "processstats_posix.h"
#endif
