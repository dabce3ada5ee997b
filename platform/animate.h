#pragma once
// The clip player: a widget that plays a silent AVI clip in an endless loop.
// The clip's background colour (its first frame's top-left pixel) is drawn
// transparent, so the window beneath shows through.

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace platform {

class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent = nullptr);

    // The same name ignoring letter case changes nothing. Otherwise a playing
    // clip stops, the open one closes and the new file opens: the widget takes
    // the clip's frame size keeping its top-left corner and shows the first
    // frame. Throws Exception "Cannot open AVI" when the file is missing or is
    // no clip; the previous name is then put back and no clip is open.
    void setFileName(const QString& path);
    const QString& FileName() const { return fileName_; }

    // true: plays all frames from the first, endlessly, at the clip's own rate
    // (opening FileName first when no clip is open); nothing happens when
    // playing already. false: as Stop.
    void setActive(bool on);
    bool Active() const { return timer_.isActive(); }
    // Rests on the first frame.
    void Stop();

    bool isOpen() const { return !frames_.empty(); }
    int frameCount() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    QSize frameSize() const;
    // Milliseconds from one frame to the next.
    int frameInterval() const { return interval_; }
    // Frame i as drawn, the clip's background transparent.
    const QImage& frame(int i) const { return frames_.at(size_t(i)); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void openClip(const QString& path);
    void closeClip();
    void showFrame(int index);
    void advance();

    QString fileName_;
    std::vector<QImage> frames_;
    int current_ = 0;
    int interval_ = 100;
    QTimer timer_;
};

} // namespace platform
