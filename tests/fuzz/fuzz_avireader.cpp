// Opens clips of any content and decodes what opens: no read outside the
// file's bytes, a picture of the frame's size each time, every pixel opaque,
// and the first frame decoded again after the last equal to the first time.
// Input: the clip file's bytes.

#include "platform/avireader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Larger frames are only opened: decoding them would slow the run a
// thousandfold without reaching other code.
constexpr qint64 decodedPixels = 8 * 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer's own buffer, of exactly the input's size, so that a read past it is caught.
    QString whyNot;
    std::optional<platform::AviReader> clip
        = platform::AviReader::open(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), whyNot);
    if (!clip) {
        require(!whyNot.isEmpty(), "a refusal says why");
        return 0;
    }
    const QSize frameSize = clip->frameSize();
    require(!frameSize.isEmpty() && qint64(frameSize.width()) * frameSize.height() <= clip->maxFramePixels,
            "a frame within the limit");
    require(clip->frameCount() > 0 && clip->frameInterval() >= 1, "frames at a rate");
    if (qint64(frameSize.width()) * frameSize.height() > decodedPixels)
        return 0;

    std::vector<quint32> first;
    for (int i = 0; i < clip->frameCount(); ++i) {
        const std::span<const quint32> pixels = clip->frame(i);
        require(qsizetype(pixels.size()) == qsizetype(frameSize.width()) * frameSize.height(), "the frame's size");
        require(std::all_of(pixels.begin(), pixels.end(), [](quint32 p) { return p >> 24 == 0xff; }), "opaque");
        if (i == 0)
            first.assign(pixels.begin(), pixels.end());
    }
    const std::span<const quint32> again = clip->frame(0);
    require(std::equal(again.begin(), again.end(), first.begin(), first.end()), "the first frame again after the loop");
    return 0;
}
