// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX: what the start-up and memory benchmarks read about their own process.

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace bench {

inline double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Milliseconds since the process began. bench/run.sh sets TAVELIRA_BENCH_EXEC
// to the moment it execs the program (seconds since the epoch, to the
// microsecond, as bash's EPOCHREALTIME gives it); run by hand, the kernel's
// start time serves, which is only as fine as one clock tick (10 ms).
inline double msSinceProcessStart()
{
    if (const char* exec = std::getenv("TAVELIRA_BENCH_EXEC")) {
        double start = 0; // from_chars: QApplication has set the user's locale
        std::from_chars(exec, exec + std::strlen(exec), start);
        return (seconds(CLOCK_REALTIME) - start) * 1000;
    }
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Fields counted from the state, the third, after the command's name in
    // parentheses, which may hold blanks; the start time is the 22nd.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field;
    return (seconds(CLOCK_BOOTTIME) - std::stod(field) / double(sysconf(_SC_CLK_TCK))) * 1000;
}

// The process's peak resident set size in kilobytes.
inline long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The number of distinct shared libraries mapped into the process now: the
// files of /proc/self/maps whose name holds ".so" (the loader, the libraries
// and Qt's plugins). Zero if the maps cannot be read.
inline int sharedLibraryCount()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto path = line.find('/');
        if (path == std::string::npos)
            continue; // anonymous memory, the stack, [vdso]
        const std::string file = line.substr(path);
        const auto so = file.rfind(".so");
        if (so != std::string::npos && (so + 3 == file.size() || file[so + 3] == '.'))
            libraries.insert(file);
    }
    return int(libraries.size());
}

} // namespace bench
