/*
 * Decodes a whole AVI clip into memory with FFmpeg and plays the pictures from a widget's timer.
 * Opening a clip runs demuxer, decoder and converter to the end, so playing never touches the file
 * again. The widget holds the pictures, the index of the current one and the interval; a timer
 * tick moves the index and asks for a repaint, which draws the picture at that index. The index
 * means something only while pictures are held, so the timer must stop before they are dropped.
 */
#include "platform/animate.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <QFile>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

namespace platform {
namespace {

// The first four FFmpeg functions take the pointer's address and null it; here that is only the
// operator's own copy, which unique_ptr no longer needs.
struct FreeAV {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
    void operator()(AVFrame* p) const { av_frame_free(&p); }
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
template <class T>
using AVPtr = std::unique_ptr<T, FreeAV>;

struct Clip {
    std::vector<QImage> frames; // empty when the file is no playable clip
    int interval = 100;
};

// Tries the average rate first, then the stream's base rate, skipping one that is unset. A rate of
// 15/1 gives 1000 * 1 / 15 = 66.7, rounded to 67 ms. Clamping before rounding keeps the result
// within int and the timer's interval above 0.
int frameIntervalOf(const AVStream& stream)
{
    for (const AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0)
            return int(std::lround(std::clamp(1000.0 * rate.den / rate.num, 1.0, 60000.0)));
    }
    return 100; // ten frames a second
}

// Turns decoded frames into pictures of the first frame's size, with every
// pixel of the first frame's top-left colour made transparent.
class FrameConverter {
public:
    QImage operator()(const AVFrame& frame)
    {
        if (size_.isEmpty())
            size_ = QSize(frame.width, frame.height);
        // The call either returns the old context, when sizes and format are unchanged, or frees
        // it and makes another. Hence release(): with get(), reset() could free it a second time.
        // SWS_POINT picks nearest pixels without blending, which the exact colour match below
        // relies on.
        scaler_.reset(sws_getCachedContext(scaler_.release(), frame.width, frame.height,
                                           AVPixelFormat(frame.format), size_.width(), size_.height(),
                                           AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr));
        QImage image(size_, QImage::Format_ARGB32_Premultiplied);
        if (!scaler_ || image.isNull())
            return {};
        uint8_t* const planes[] = {image.bits()};
        const int strides[] = {int(image.bytesPerLine())};
        sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);

        // Taken once, after conversion, so that later frames are compared with the first frame's
        // colour and not with their own corner.
        if (!background_)
            background_ = image.pixel(0, 0) | 0xff000000u;
        // Opaque or fully transparent pixels only, so the data is premultiplied as it stands.
        for (int y = 0; y < image.height(); ++y) {
            for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width())) {
                // Alpha is forced before comparing, so only the colour decides. The match is
                // exact: a pixel one step off the background stays opaque.
                pixel |= 0xff000000u;
                if (pixel == *background_)
                    pixel = 0;
            }
        }
        return image;
    }

private:
    AVPtr<SwsContext> scaler_;
    QSize size_;
    std::optional<QRgb> background_;
};

// All or nothing: a failure to open, send, decode or convert returns a Clip without frames, even
// if some were already decoded.
Clip decodeClip(const QString& path)
{
    av_log_set_level(AV_LOG_QUIET); // a bad clip is reported by its exception
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), av_find_input_format("avi"), nullptr) < 0)
        return {};
    // Ownership starts only after success; on failure avformat_open_input has freed the context
    // itself.
    const AVPtr<AVFormatContext> format(opened);
    const AVCodec* codec = nullptr;
    const int index = avformat_find_stream_info(format.get(), nullptr) < 0
        ? -1
        : av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0)
        return {};
    const AVStream& stream = *format->streams[index];
    const AVPtr<AVCodecContext> decoder(avcodec_alloc_context3(codec));
    const AVPtr<AVPacket> packet(av_packet_alloc());
    const AVPtr<AVFrame> frame(av_frame_alloc());
    if (!decoder || !packet || !frame || avcodec_parameters_to_context(decoder.get(), stream.codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};

    Clip clip{{}, frameIntervalOf(stream)};
    FrameConverter convert;
    // Empties the decoder of every frame it has ready. Wanting more input and having reached the
    // end both count as success; another error, or a frame that cannot be converted, ends the
    // decoding.
    const auto takeFrames = [&] {
        for (;;) {
            const int received = avcodec_receive_frame(decoder.get(), frame.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            QImage image = received < 0 ? QImage() : convert(*frame);
            if (image.isNull())
                return false;
            clip.frames.push_back(std::move(image));
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // An empty packet would put the decoder into draining.
        const bool ours = packet->stream_index == index && packet->size > 0;
        const bool sent = !ours || avcodec_send_packet(decoder.get(), packet.get()) >= 0;
        // Released before the result is looked at, so that packets of other streams and refused
        // ones are let go too.
        av_packet_unref(packet.get());
        if (!sent || !takeFrames())
            return {};
    }
    // A null packet tells the decoder that the input is over, and it hands out the frames it still
    // held back.
    if (avcodec_send_packet(decoder.get(), nullptr) < 0 || !takeFrames())
        return {};
    return clip;
}

} // namespace

TAnimate::TAnimate(QWidget* parent)
    : QWidget(parent)
{
    connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

void TAnimate::setFileName(const QString& path)
{
    if (path.compare(fileName_, Qt::CaseInsensitive) == 0)
        return;
    closeClip();
    openClip(path);
    // Set last: openClip throws on failure, and the old name is then still in place for setActive
    // to open again.
    fileName_ = path;
}

void TAnimate::setActive(bool on)
{
    if (!on) {
        Stop();
        return;
    }
    // Returning here keeps a playing clip at its place instead of starting it over.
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

// The first picture speaks for all, since the converter scales every frame to its size.
QSize TAnimate::frameSize() const
{
    return isOpen() ? frames_.front().size() : QSize();
}

void TAnimate::paintEvent(QPaintEvent*)
{
    if (!isOpen())
        return;
    const QImage& image = frames_[current_];
    // Centred, should the widget ever be laid out larger than the clip.
    QPainter(this).drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

// Decodes and checks before it changes a member, so a throw leaves the widget as closeClip left
// it.
void TAnimate::openClip(const QString& path)
{
    Clip clip = decodeClip(resolvePath(path));
    if (clip.frames.empty())
        throw Exception(QStringLiteral("Cannot open AVI"));
    frames_ = std::move(clip.frames);
    interval_ = clip.interval;
    resize(frameSize());
    showFrame(0);
}

void TAnimate::closeClip()
{
    // A tick after the frames are gone would make advance() divide by a frameCount() of 0.
    timer_.stop();
    frames_.clear();
    current_ = 0;
    update();
}

void TAnimate::showFrame(int index)
{
    current_ = index;
    update();
}

void TAnimate::advance()
{
    // Wraps at the end: with 3 frames the index goes 0, 1, 2, 0. A clip of one frame stays at 0.
    showFrame((current_ + 1) % frameCount());
}

} // namespace platform
