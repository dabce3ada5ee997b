// SPDX-License-Identifier: GPL-3.0-or-later
// Opens clips of any content and decodes every frame of what opens, at its
// full size: no read outside the file's bytes, a picture of the frame's size
// each time, every pixel of the first and the last frame opaque (the colours
// of the others come from the same palette and pixel rules), and the first
// frame decoded again after the last equal to the first time.
// Input: the clip file's bytes.

#include "media/avireader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer's own buffer, of exactly the input's size, so that a read past it is caught.
    platform::Result<platform::AviReader> clip = platform::AviReader::open(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!clip) {
        require(!clip.failure().reason().isEmpty(), "a refusal says why");
        return 0;
    }
    const QSize frameSize = clip->frameSize();
    require(!frameSize.isEmpty() && qint64(frameSize.width()) * frameSize.height() <= clip->maxFramePixels,
            "a frame within the limit");
    require(clip->frameCount() > 0 && clip->frameInterval() >= 1, "frames at a rate");

    const auto opaque = [](std::span<const quint32> pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [](quint32 p) { return p >> 24 == 0xff; });
    };
    std::vector<quint32> first;
    for (int i = 0; i < clip->frameCount(); ++i) {
        const std::span<const quint32> pixels = clip->frame(i);
        require(qsizetype(pixels.size()) == qsizetype(frameSize.width()) * frameSize.height(), "the frame's size");
        if (i == 0) {
            require(opaque(pixels), "the first frame opaque");
            first.assign(pixels.begin(), pixels.end());
        }
        if (i == clip->frameCount() - 1)
            require(opaque(pixels), "the last frame opaque");
    }
    const std::span<const quint32> again = clip->frame(0);
    require(std::equal(again.begin(), again.end(), first.begin(), first.end()), "the first frame again after the loop");
    return 0;
}
