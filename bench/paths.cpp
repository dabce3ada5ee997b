// SPDX-License-Identifier: GPL-3.0-or-later
// What a cue costs to find when its name is written in another letter case
// than the file's, in a folder of many files: the first lookup, which lists
// the folder, and the ones after it. Prints milliseconds, and the peak
// memory before the first lookup and after the last. Run by hand:
//   build-bench/bench/bench_paths [files, default 200000]

#include "system/paths.h"
#include "processstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir run;
    QDir(run.path()).mkdir(QStringLiteral("Audio"));
    for (int i = 0; i < files; ++i) {
        QFile file(run.filePath(QStringLiteral("Audio/sound%1.wav").arg(i)));
        file.open(QIODevice::WriteOnly);
    }
    QFile cue(run.filePath(QStringLiteral("Audio/Del1.WAV")));
    cue.open(QIODevice::WriteOnly);
    cue.close();
    // A folder as it stands between reigns, not one changed a moment ago.
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    if (utimensat(AT_FDCWD, QFile::encodeName(run.filePath(QStringLiteral("Audio"))).constData(), times, 0) != 0)
        return 1;
    QDir::setCurrent(run.path());

    const long peakBefore = bench::peakRssKb();
    constexpr int lookups = 20;
    QElapsedTimer timer;
    double first = 0;
    double rest = 0;
    for (int i = 0; i < lookups; ++i) {
        timer.start();
        const QString found = platform::resolvePath(QStringLiteral("Audio\\del1.wav"));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (found != u"Audio/Del1.WAV")
            return 1;
        (i == 0 ? first : rest) += ms;
    }
    std::printf("files %d: first lookup %.2f ms, each later one %.3f ms; peak RSS %.1f MB, then %.1f MB\n", files + 1,
                first, rest / (lookups - 1), double(peakBefore) / 1024, double(bench::peakRssKb()) / 1024);
    return 0;
}
