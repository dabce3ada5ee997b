// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clip player: a widget that plays a silent AVI clip in an endless loop.
// The clip's background colour (its first frame's top-left pixel) is drawn
// transparent, so the window beneath shows through. Frames are decoded as
// they are shown; why a clip was refused is told on the logging category
// "tavelira.media.clip" at info level, off unless switched on
// (QT_LOGGING_RULES="tavelira.media.clip.info=true").

#include "media/avireader.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace platform {

class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent = nullptr);

    // The same name ignoring letter case changes nothing. Otherwise a playing
    // clip stops, the open one closes and the new file opens: the widget takes
    // the clip's frame size keeping its top-left corner and shows the first
    // frame. Throws Exception "Cannot open AVI" when the file is missing, is no
    // regular file, is larger than AviReader::maxFileBytes or is no clip the
    // reader plays; the previous name is then put back and no clip is open.
    void setFileName(const QString& path);
    const QString& FileName() const { return fileName_; }

    // true: plays all frames from the first, endlessly, at the clip's own rate
    // (opening FileName first when no clip is open); nothing happens when
    // playing already. false: as Stop.
    void setActive(bool on);
    bool Active() const { return timer_.isActive(); }
    // Rests on the first frame.
    void Stop();

    bool isOpen() const { return clip_.has_value(); }
    int frameCount() const { return isOpen() ? clip_->frameCount() : 0; }
    int currentFrame() const { return current_; }
    QSize frameSize() const;
    // Milliseconds from one frame to the next.
    int frameInterval() const { return interval_; }
    // Frame i (0 <= i < frameCount()) as drawn, the clip's background
    // transparent: a new image of the reader's frame, which the reader
    // decodes only when another frame than the last one is asked for.
    QImage frame(int i);
    // One frame further, the last followed by the first: the step the playing
    // clip's timer takes at each tick.
    void advance();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void openClip(const QString& path);
    void closeClip();
    void drawFrame(int i, QImage& image);
    void showFrame(int index);

    QString fileName_;
    std::optional<AviReader> clip_;
    QRgb background_ = 0;
    QImage shown_;
    int current_ = 0;
    int interval_ = 100;
    QTimer timer_{this};
};

} // namespace platform
