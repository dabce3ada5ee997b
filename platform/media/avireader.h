// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads silent AVI clips from their bytes, as common writers make them:
// uncompressed frames (1, 4 or 8 bits with a palette, 15, 16, 24 and 32 bits,
// bit fields, the RGBA, Y800 and "raw " codes, YUY2 made into RGB as BT.601
// says, rows padded to four bytes or not, bottom-up or top-down) or RLE8
// frames, each drawn over the one before.
// Frames are decoded one at a time as they are asked for, so what a clip
// costs does not grow with its length.

#include "system/result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <vector>

namespace platform {

class AviReader {
public:
    // Why a file is refused, kept as a printf format of up to three long
    // long numbers while reading and put in words once at the end.
    struct Refusal {
        const char* format = "";
        std::array<qint64, 3> numbers{};
        // Always false, for returning.
        bool refuse(const char* why, qint64 first = 0, qint64 second = 0, qint64 third = 0);
    };

    // Larger clip files are refused before they are read whole.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
    // Larger frames are refused: a frame is held decoded twice at most.
    static constexpr qint64 maxFramePixels = 1024 * 1024;
    static constexpr int maxFrames = 10000;
    // A clip puts each frame in one "rec " list at most; lists nested deeper
    // are refused, so that reading them cannot run out of stack.
    static constexpr int maxRecDepth = 64;

    // Reads the headers and the place of every frame, checking every length
    // and offset against `bytes` and every frame's data against its picture.
    // A RIFF or movi length of 0xffffffff (a writer that could not go back,
    // as to a pipe) runs to the end of the file; the frames present are
    // played, whatever count the header gives. Fails, saying why, when
    // `bytes` is no clip this reader plays: another codec, no video
    // stream, no frames, an uncompressed frame shorter than its picture, an
    // RLE8 frame cut short or moving outside its picture, a header or chunk
    // longer than the file, or a limit above passed.
    static Result<AviReader> open(QByteArray bytes);

    QSize frameSize() const { return {width_, height_}; }
    int frameCount() const { return frameCount_; }
    // Milliseconds from one frame to the next.
    int frameInterval() const { return interval_; }

    // Rows from `first` to `last`, top row first; none where last < first.
    struct Rows {
        int first = std::numeric_limits<int>::max();
        int last = -1;
        void add(int row)
        {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    };

    // Frame `index` (0 <= index < frameCount()) as 0xffRRGGBB pixels, the top
    // row first. Decodes on from the frame last asked for, or from the first
    // frame when `index` lies before it. Valid until the next call.
    std::span<const quint32> frame(int index);

private:
    // Palette: indices of 1, 4 or 8 bits; Rgb: one little- or big-endian
    // word a pixel, its colours under masks; Rle8: palette indices run-length
    // coded; Yuy2: pairs of pixels sharing their U and V.
    enum class Coding { Palette, Rgb, Rle8, Yuy2 };
    // Where a colour lies in a pixel's word.
    struct Channel {
        int shift = 0;
        int bits = 0;
    };
    // A frame or a palette change, in the order of the file.
    struct Chunk {
        qsizetype offset;
        qsizetype size;
        bool paletteChange;
    };

    struct PaletteRange {
        int first;
        int count;
    };

    AviReader() = default;
    // Each false with refusal_ saying why.
    bool parse();
    bool readHeaders(qsizetype begin, qsizetype end);
    bool readFormat(qsizetype begin, qsizetype size);
    bool readCoding(qsizetype begin, qsizetype size, quint32 compression);
    bool setMasks(quint32 red, quint32 green, quint32 blue);
    // `depth`: how many "rec " lists hold [begin, end).
    bool readFrames(qsizetype begin, qsizetype end, int depth = 0);
    bool checkFrame(int index, const Chunk& chunk);
    bool checkPaletteChange(const Chunk& chunk);
    PaletteRange paletteRangeOf(const Chunk& chunk) const;
    bool refuse(const char* why, qint64 first = 0, qint64 second = 0, qint64 third = 0);
    void restart();
    void draw(const Chunk& chunk);
    void changePalette(const Chunk& chunk);
    // The bytes of a row in a frame of `frameBytes`: padded to four bytes
    // where the frame holds them, else unpadded (palette rows: the frame's
    // bytes shared out); 0 when it holds too few.
    qsizetype stride(qsizetype frameBytes) const;
    // The bytes of a row without padding.
    qsizetype leastRowBytes() const;
    // Whether frames are palette indices, kept to be coloured again when the palette changes.
    bool indexed() const { return coding_ == Coding::Palette || coding_ == Coding::Rle8; }
    quint32 rgbPixel(const quint8* in) const;

    QByteArray bytes_;
    Refusal refusal_;
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0; // as stored: 16 for ffmpeg's 15
    Coding coding_ = Coding::Rgb;
    bool bigEndian_ = false;
    bool rowsShareFrame_ = false;       // rows of frame bytes ÷ height, not padded to four
    std::array<Channel, 3> channels_{}; // red, green, blue
    int interval_ = 100;
    int streamNumber_ = -1;
    std::array<quint32, 256> firstPalette_{};
    std::vector<Chunk> chunks_;
    int frameCount_ = 0;

    // The decoding state: the frame last decoded, and the next chunk after it.
    int decoded_ = -1;
    qsizetype nextChunk_ = 0;
    std::array<quint32, 256> palette_{};
    std::vector<quint8> indices_; // palette clips: palette indices, top row first
    Rows stale_;                  // whose pixels are to be made again from their indices
    std::vector<quint32> pixels_;
};

} // namespace platform
