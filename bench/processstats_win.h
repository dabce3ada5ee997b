// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows: what the start-up and memory benchmarks read about their own process.

#include <windows.h>

#include <psapi.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {

inline double msOfFileTime(FILETIME t)
{
    return double((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
}

// Milliseconds since the process began: since the moment TAVELIRA_BENCH_EXEC
// gives (seconds since the epoch), as bench/run.sh sets it, or else since
// the system's creation time of the process.
inline double msSinceProcessStart()
{
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    if (const char* exec = std::getenv("TAVELIRA_BENCH_EXEC")) {
        double start = 0;
        std::from_chars(exec, exec + std::strlen(exec), start);
        constexpr double epochMs = 11644473600000.0; // 1601 to 1970
        return msOfFileTime(now) - epochMs - start * 1000;
    }
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    return msOfFileTime(now) - msOfFileTime(created);
}

// The process's peak working set in kilobytes.
inline long peakRssKb()
{
    PROCESS_MEMORY_COUNTERS counters{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return long(counters.PeakWorkingSetSize / 1024);
}

// The number of libraries (DLLs) loaded into the process now, the program's own file not counted.
inline int sharedLibraryCount()
{
    DWORD bytes = 0;
    ::K32EnumProcessModules(::GetCurrentProcess(), nullptr, 0, &bytes);
    std::vector<HMODULE> modules(bytes / sizeof(HMODULE));
    if (!::K32EnumProcessModules(::GetCurrentProcess(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)),
                                 &bytes))
        return 0;
    return int(bytes / sizeof(HMODULE)) - 1;
}

} // namespace bench
