// SPDX-License-Identifier: GPL-3.0-or-later
// A recording killed at a random moment, again and again: how often the
// results file is left holding part of the new line. Each recording runs in a
// child process, killed with SIGKILL after a delay drawn evenly from zero to
// the time an unkilled recording takes, child start included. Run by hand:
//   bench_killedrecording [kills] [name length]     (defaults: 300, 100000)
// Nothing here is a test.

#include "halloffame/cp1251.h"
#include "halloffame/resultsfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts one recording in a child; kills it after `delayNs` unless negative.
// Returns the nanoseconds from the fork to the child's end.
qint64 recordInChild(const QString& path, const QString& line, qint64 delayNs)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            halloffame::appendRecord(path, line);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (delayNs >= 0) {
        const timespec delay{time_t(delayNs / 1000000000), long(delayNs % 1000000000)};
        ::nanosleep(&delay, nullptr);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return clock.nsecsElapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 300;
    const qsizetype length = argc > 2 ? std::atoll(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rez.txt"));
    const QString line = halloffame::recordLine(QString(length, u'Ж'), 12345, 10);
    const qint64 lineBytes = halloffame::toCp1251(line).size() + 2;

    std::vector<qint64> unkilled;
    for (int i = 0; i < 9; ++i) {
        QFile::remove(path);
        unkilled.push_back(recordInChild(path, line, -1));
    }
    std::sort(unkilled.begin(), unkilled.end());
    const qint64 span = unkilled[unkilled.size() / 2];

    std::mt19937_64 draws(std::random_device{}());
    std::uniform_int_distribution<qint64> delay(0, span);
    int partial = 0, whole = 0, none = 0;
    for (int i = 0; i < kills; ++i) {
        QFile::remove(path);
        recordInChild(path, line, delay(draws));
        const qint64 size = QFileInfo(path).size();
        if (size == 0)
            ++none;
        else if (size == lineBytes)
            ++whole;
        else
            ++partial;
    }
    std::printf("name of %lld characters, a recording %.2f ms: %d kills, %d left part of the line, "
                "%d the whole line, %d nothing\n",
                static_cast<long long>(length), double(span) / 1e6, kills, partial, whole, none);
    return 0;
}
