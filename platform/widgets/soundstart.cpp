// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher of the window's first paint that starts the sound output.

#include "widgets/soundstart.h"

#include "media/mediaplayer.h"

#include <QEvent>
#include <QWidget>

namespace platform {
namespace {

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the paint is finished and flushed first.
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::startSound, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void startSound()
    {
        startSoundOutput();
        deleteLater();
    }
};

} // namespace

void startSoundAfterFirstPaint(QWidget& window)
{
    window.installEventFilter(new FirstPaintWatcher(&window));
}

} // namespace platform
