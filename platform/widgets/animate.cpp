// SPDX-License-Identifier: GPL-3.0-or-later
// The clip player: reads the file without waiting on it, decodes each frame
// as it is shown and clears the background colour.

#include "widgets/animate.h"

#include "system/errors.h"
#include "system/paths.h"
#include "system/regularfile.h"

#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>

namespace platform {
namespace {

Q_LOGGING_CATEGORY(lcClip, "tavelira.media.clip", QtWarningMsg)

[[noreturn]] void refuse(const QString& path, const QString& why)
{
    qCInfo(lcClip).noquote() << "Cannot open" << path << "-" << why;
    throw Exception(QStringLiteral("Cannot open AVI"));
}

AviReader readClip(const QString& path)
{
    Result<QByteArray> bytes = readRegularFile(path, AviReader::maxFileBytes);
    if (!bytes)
        refuse(path, bytes.failure().reason());
    Result<AviReader> clip = AviReader::open(std::move(*bytes));
    if (!clip)
        refuse(path, clip.failure().reason());
    return std::move(*clip);
}

} // namespace

TAnimate::TAnimate(QWidget* parent) : QWidget(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void TAnimate::setFileName(const QString& path)
{
    if (path.compare(fileName_, Qt::CaseInsensitive) == 0)
        return;
    closeClip();
    openClip(path);
    fileName_ = path;
}

void TAnimate::setActive(bool on)
{
    if (!on) {
        Stop();
        return;
    }
    if (timer_.isActive())
        return;
    if (!isOpen())
        openClip(fileName_);
    showFrame(0);
    timer_.start(interval_);
}

void TAnimate::Stop()
{
    timer_.stop();
    if (isOpen())
        showFrame(0);
}

QSize TAnimate::frameSize() const
{
    return isOpen() ? clip_->frameSize() : QSize();
}

QImage TAnimate::frame(int i)
{
    QImage image(clip_->frameSize(), QImage::Format_ARGB32_Premultiplied);
    drawFrame(i, image);
    return image;
}

void TAnimate::drawFrame(int i, QImage& image)
{
    const std::span<const quint32> pixels = clip_->frame(i);
    // Opaque or fully transparent pixels only, so the data is premultiplied as it stands.
    for (int y = 0; y < image.height(); ++y) {
        const auto row = pixels.subspan(size_t(y) * size_t(image.width()), size_t(image.width()));
        std::transform(row.begin(), row.end(), reinterpret_cast<QRgb*>(image.scanLine(y)),
                       [this](quint32 pixel) { return pixel == background_ ? 0 : pixel; });
    }
}

void TAnimate::paintEvent(QPaintEvent*)
{
    if (!isOpen())
        return;
    // Centred, should the widget ever be laid out larger than the clip.
    QPainter(this).drawImage((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
}

void TAnimate::openClip(const QString& path)
{
    clip_ = readClip(resolvePath(path));
    interval_ = clip_->frameInterval();
    background_ = clip_->frame(0)[0];
    resize(frameSize());
    showFrame(0);
}

void TAnimate::closeClip()
{
    timer_.stop();
    clip_.reset();
    shown_ = QImage();
    current_ = 0;
    update();
}

void TAnimate::showFrame(int index)
{
    current_ = index;
    // One picture for the whole clip, drawn over frame by frame.
    if (shown_.size() != frameSize())
        shown_ = QImage(frameSize(), QImage::Format_ARGB32_Premultiplied);
    drawFrame(index, shown_);
    update();
}

void TAnimate::advance()
{
    showFrame((current_ + 1) % frameCount());
}

} // namespace platform
