// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a window and ends the program once its first paint is done. Prints,
// in milliseconds since the process began, when main was entered, when the
// application object was ready, when the window was built and when its first
// paint was done; then the peak memory up to then and the number of shared
// libraries mapped at that moment.

#include "processstats.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace bench {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued, so it runs once the children are painted and the
            // frame is flushed to the screen.
            QMetaObject::invokeMethod(qApp, &FirstPaint::reportAndQuit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void reportAndQuit()
    {
        const double paintedMs = msSinceProcessStart();
        std::printf("first-paint-ms %.2f peak-rss-kb %ld shared-libraries %d\n", paintedMs, peakRssKb(),
                    sharedLibraryCount());
        QCoreApplication::quit();
    }

    bool seen_ = false;
};

// Times taken by the program before it built its window.
struct EarlyTimes {
    double mainEntered;
    double applicationReady;
};

inline int runUntilFirstPaint(QWidget& window, EarlyTimes early)
{
    std::printf("main-ms %.2f app-ms %.2f built-ms %.2f ", early.mainEntered, early.applicationReady,
                msSinceProcessStart());
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

} // namespace bench
