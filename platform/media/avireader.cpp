// SPDX-License-Identifier: GPL-3.0-or-later
// The AVI clip reader: RIFF chunks walked with every length checked against
// its container, then frames decoded one at a time on request. Refusals are
// returned, not thrown, and put in words only at the end, so that a file of
// noise costs little.

#include "media/avireader.h"

#include "media/littleendian.h"
#include "media/riffchunks.h"
#include "media/yuvframe.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {
namespace {

constexpr quint32 uncompressedCode = 0;      // BI_RGB
constexpr quint32 rle8Code = 1;              // BI_RLE8
constexpr quint32 bitFieldsCode = 3;         // BI_BITFIELDS: the masks follow the first 40 bytes
constexpr quint32 streamedSize = 0xffffffff; // a length the writer could not go back to write
constexpr qsizetype chunkHeaderBytes = riffChunkHeaderBytes;
constexpr qsizetype bitmapHeaderBytes = 40;
constexpr qsizetype bitFieldsBytes = 12;
constexpr qsizetype mainHeaderBytes = 56;
constexpr qsizetype streamHeaderBytes = 48; // up to the frame rectangle, which some writers leave out
constexpr int defaultInterval = 100;        // ten frames a second

// A chunk id as the file holds it, made when compiling.
struct FourCc {
    consteval FourCc(const char (&id)[5])
        : value(quint32(quint8(id[0])) | quint32(quint8(id[1])) << 8 | quint32(quint8(id[2])) << 16
                | quint32(quint8(id[3])) << 24)
    {
    }
    quint32 value;
};

quint32 opaque(quint32 red, quint32 green, quint32 blue)
{
    return 0xff000000u | red << 16 | green << 8 | blue;
}

class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : bytes_(bytes), data_(reinterpret_cast<const quint8*>(bytes.constData()))
    {
    }
    quint8 byte(qsizetype at) const { return data_[at]; }
    quint16 u16(qsizetype at) const { return littleEndian<quint16>(bytes_, at); }
    quint32 u32(qsizetype at) const { return littleEndian<quint32>(bytes_, at); }
    qint32 s32(qsizetype at) const { return qint32(u32(at)); }
    bool is(qsizetype at, FourCc id) const { return u32(at) == id.value; }
    // Two characters of a chunk id, as `is` takes four.
    bool isPair(qsizetype at, const char (&pair)[3]) const { return u16(at) == quint16(pair[0] | pair[1] << 8); }
    const quint8* at(qsizetype offset) const { return data_ + offset; }

private:
    const QByteArray& bytes_;
    const quint8* data_;
};

// Calls `each` with the id, data offset and size of every chunk in
// [begin, end) while it returns true. A chunk running past `end` is refused
// (false, `refusal` told), except a movi list of the streamed length where
// `streamedMovi`, which runs to `end`; the pad byte after an odd-sized last
// chunk may be missing.
template <class Each> // bool(qsizetype id, qsizetype data, qsizetype size)
bool forEachChunk(const QByteArray& file, qsizetype begin, qsizetype end, AviReader::Refusal& refusal, const Each& each,
                  bool streamedMovi = false)
{
    const Bytes bytes(file);
    bool walked = true;
    const qsizetype stop = walkRiffChunks(file, begin, end, [&](RiffChunk& chunk) {
        if (streamedMovi && chunk.size == streamedSize && bytes.is(chunk.at, "LIST") && end - chunk.data >= 4
            && bytes.is(chunk.data, "movi"))
            chunk.size = end - chunk.data;
        if (chunk.size > end - chunk.data)
            walked = refusal.refuse("the chunk at %lld says %lld bytes, more than its container holds", chunk.at,
                                    chunk.size);
        else
            walked = each(chunk.at, chunk.data, chunk.size);
        return walked;
    });
    if (!walked)
        return false;
    if (stop < end)
        return refusal.refuse("a chunk header at %lld runs past its container", stop);
    return true;
}

// Draws one RLE8 frame onto `canvas` (palette indices, top row first),
// widening `drawn` to the rows it draws on, or only checks it when `canvas`
// is null. Pixels past the end of a row or above the top row are left out,
// as common players do. false when a move leaves the picture or an escape
// is cut short.
bool drawRle8(const quint8* data, qsizetype size, int width, int height, quint8* canvas, AviReader::Rows* drawn)
{
    qsizetype at = 0;
    int x = 0;
    int y = 0; // from the bottom row up
    // Draws `count` pixels from x on, as far as the picture goes.
    const auto put = [&](int count, const auto& fill) {
        if (canvas && y < height && x < width) {
            fill(canvas + qsizetype(height - 1 - y) * width + x, size_t(std::min(count, width - x)));
            drawn->add(height - 1 - y);
        }
        x = std::min(x + count, width);
    };
    while (size - at >= 2) {
        const int count = data[at];
        const int value = data[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour
            put(count, [&](quint8* to, size_t n) { std::memset(to, value, n); });
        } else if (value == 0) { // end of line
            x = 0;
            y = std::min(y + 1, height);
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // move on, leaving the previous frame's pixels
            if (size - at < 2)
                return false;
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y > height)
                return false;
        } else { // `value` pixels as they stand, padded to an even count
            if (size - at < value)
                return false;
            put(value, [&](quint8* to, size_t n) { std::memcpy(to, data + at, n); });
            at += value + (value & 1);
        }
    }
    return true;
}

} // namespace

Result<AviReader> AviReader::open(QByteArray bytes)
{
    AviReader reader;
    reader.bytes_ = std::move(bytes);
    if (!reader.parse()) {
        const Refusal& r = reader.refusal_;
        return Failure(QString::asprintf(r.format, r.numbers[0], r.numbers[1], r.numbers[2]));
    }
    return reader;
}

bool AviReader::Refusal::refuse(const char* why, qint64 first, qint64 second, qint64 third)
{
    format = why;
    numbers = {first, second, third};
    return false;
}

bool AviReader::refuse(const char* why, qint64 first, qint64 second, qint64 third)
{
    return refusal_.refuse(why, first, second, third);
}

bool AviReader::parse()
{
    const Bytes bytes(bytes_);
    if (bytes_.size() < 12 || !bytes.is(0, "RIFF") || !bytes.is(8, "AVI "))
        return refuse("not a RIFF AVI file");
    qint64 riffSize = bytes.u32(4);
    if (riffSize == streamedSize)
        riffSize = bytes_.size() - chunkHeaderBytes;
    if (riffSize > bytes_.size() - chunkHeaderBytes)
        return refuse("the file is shorter than its RIFF header says (%lld bytes)", riffSize);

    qsizetype movi = -1;
    qsizetype moviSize = 0;
    const bool walked = forEachChunk(
        bytes_, 12, chunkHeaderBytes + riffSize, refusal_,
        [&](qsizetype id, qsizetype data, qsizetype size) {
        if (!bytes.is(id, "LIST") || size < 4)
            return true;
        if (bytes.is(data, "hdrl") && streamNumber_ < 0)
            return readHeaders(data + 4, data + size);
        if (bytes.is(data, "movi") && movi < 0) {
            movi = data + 4;
            moviSize = size - 4;
        }
        return true;
        },
        true);
    if (!walked)
        return false;
    if (streamNumber_ < 0)
        return refuse("no video stream");
    if (movi < 0)
        return refuse("no movi list");
    // Every chunk takes a header at least.
    chunks_.reserve(size_t(std::min<qsizetype>(moviSize / chunkHeaderBytes, 2 * maxFrames)));
    if (!readFrames(movi, movi + moviSize))
        return false;

    if (frameCount_ == 0)
        return refuse("no frames");
    int frame = 0;
    for (const Chunk& chunk : chunks_) {
        if (!(chunk.paletteChange ? checkPaletteChange(chunk) : checkFrame(frame++, chunk)))
            return false;
    }
    return true;
}

bool AviReader::readHeaders(qsizetype begin, qsizetype end)
{
    const Bytes bytes(bytes_);
    qint64 microsecondsPerFrame = 0;
    int stream = 0;
    return forEachChunk(bytes_, begin, end, refusal_, [&](qsizetype id, qsizetype data, qsizetype size) {
        if (bytes.is(id, "avih")) {
            if (size < mainHeaderBytes)
                return refuse("the main header is too short");
            microsecondsPerFrame = bytes.u32(data);
            return true;
        }
        if (!bytes.is(id, "LIST") || size < 4 || !bytes.is(data, "strl"))
            return true;
        qsizetype header = -1;
        qsizetype format = -1;
        qsizetype formatSize = 0;
        const bool walked = forEachChunk(bytes_, data + 4, data + size, refusal_,
                                         [&](qsizetype innerId, qsizetype innerData, qsizetype innerSize) {
            if (bytes.is(innerId, "strh") && header < 0) {
                if (innerSize < streamHeaderBytes)
                    return refuse("stream %lld's header is too short", stream);
                header = innerData;
            } else if (bytes.is(innerId, "strf") && format < 0) {
                format = innerData;
                formatSize = innerSize;
            }
            return true;
        });
        if (!walked)
            return false;
        if (header < 0)
            return refuse("stream %lld has no header", stream);
        // Chunks name their stream in two digits.
        if (streamNumber_ < 0 && bytes.is(header, "vids") && stream < 100) {
            if (format < 0)
                return refuse("the video stream has no format");
            streamNumber_ = stream;
            const quint32 scale = bytes.u32(header + 20);
            const quint32 rate = bytes.u32(header + 24);
            const double milliseconds = rate > 0 && scale > 0      ? 1000.0 * scale / rate
                                        : microsecondsPerFrame > 0 ? microsecondsPerFrame / 1000.0
                                                                   : defaultInterval;
            interval_ = int(std::lround(std::clamp(milliseconds, 1.0, 60000.0)));
            if (!readFormat(format, formatSize))
                return false;
        }
        ++stream;
        return true;
    });
}

bool AviReader::readFormat(qsizetype begin, qsizetype size)
{
    const Bytes bytes(bytes_);
    if (size < bitmapHeaderBytes)
        return refuse("the video format is too short");
    const qsizetype headerSize = bytes.u32(begin);
    const qint32 width = bytes.s32(begin + 4);
    const qint32 height = bytes.s32(begin + 8);
    const int statedBits = bytes.u16(begin + 14);
    const quint32 compression = bytes.u32(begin + 16);
    const quint32 colours = bytes.u32(begin + 32);
    if (headerSize < bitmapHeaderBytes || headerSize > size)
        return refuse("the video format says %lld header bytes", headerSize);
    // ffmpeg says 15 bits of its 16-bit pixels with five bits a colour.
    bitCount_ = statedBits == 15 ? 16 : statedBits;
    if (!readCoding(begin, size, compression))
        return false;

    // Compressed frames are always bottom-up; frames under a four-character
    // code are top-down, as ffmpeg writes and reads them.
    const bool codeTopDown = compression > bitFieldsCode && coding_ != Coding::Rle8;
    topDown_ = codeTopDown || (height < 0 && coding_ != Coding::Rle8);
    if (width <= 0 || height == 0 || (height < 0 && coding_ == Coding::Rle8)
        || height == std::numeric_limits<qint32>::min())
        return refuse("a frame of %lld x %lld", width, height);
    width_ = width;
    height_ = std::abs(height);
    if (qint64(width_) * height_ > maxFramePixels)
        return refuse("a frame of %lld x %lld is larger than %lld pixels", width_, height_, maxFramePixels);

    if (!indexed() || compression == FourCc("Y800").value)
        return true;
    const quint32 most = 1u << std::min(bitCount_, 8);
    const quint32 stated = colours == 0 ? most : colours;
    if (stated > most)
        return refuse("a palette of %lld colours", stated);
    // Colours the format leaves out stay black.
    const qsizetype given = std::min<qsizetype>(stated, (size - headerSize) / 4);
    firstPalette_.fill(opaque(0, 0, 0));
    for (qsizetype i = 0; i < given; ++i) {
        const qsizetype at = begin + headerSize + 4 * i; // blue, green, red, unused
        firstPalette_[size_t(i)] = opaque(bytes.byte(at + 2), bytes.byte(at + 1), bytes.byte(at));
    }
    return true;
}

bool AviReader::readCoding(qsizetype begin, qsizetype size, quint32 compression)
{
    const Bytes bytes(bytes_);
    const bool palette = bitCount_ == 1 || bitCount_ == 4 || bitCount_ == 8;
    coding_ = Coding::Rgb;
    bigEndian_ = false;
    if ((compression == rle8Code || compression == FourCc("mrle").value) && bitCount_ == 8) {
        coding_ = Coding::Rle8;
        return true;
    }
    rowsShareFrame_ = false;
    if (compression == uncompressedCode) {
        if (palette) {
            coding_ = Coding::Palette;
            rowsShareFrame_ = true;
            return true;
        }
        if (bitCount_ == 16)
            return setMasks(0x7c00, 0x03e0, 0x001f);
        if (bitCount_ == 24 || bitCount_ == 32) // blue, green, red, and an unused byte at 32 bits
            return setMasks(0xff0000, 0x00ff00, 0x0000ff);
    }
    if (compression == bitFieldsCode && (bitCount_ == 16 || bitCount_ == 32)) {
        if (size < bitmapHeaderBytes + bitFieldsBytes)
            return refuse("the bit fields are missing");
        const qsizetype at = begin + bitmapHeaderBytes;
        return setMasks(bytes.u32(at), bytes.u32(at + 4), bytes.u32(at + 8));
    }
    if (compression == FourCc("RGBA").value && bitCount_ == 32)
        return setMasks(0x0000ff, 0x00ff00, 0xff0000);
    if (compression == FourCc("Y800").value && bitCount_ == 8) {
        coding_ = Coding::Palette;
        for (quint32 i = 0; i < 256; ++i)
            firstPalette_[i] = opaque(i, i, i);
        return true;
    }
    if (compression == FourCc("YUY2").value && bitCount_ == 16) {
        coding_ = Coding::Yuy2;
        return true;
    }
    if (compression == FourCc("raw ").value) { // as QuickTime's raw frames: red first
        if (palette) {
            coding_ = Coding::Palette;
            rowsShareFrame_ = true;
            return true;
        }
        bigEndian_ = bitCount_ == 16;
        if (bitCount_ == 16)
            return setMasks(0x7c00, 0x03e0, 0x001f);
        if (bitCount_ == 24)
            return setMasks(0x0000ff, 0x00ff00, 0xff0000);
        if (bitCount_ == 32) // alpha, red, green, blue
            return setMasks(0x0000ff00, 0x00ff0000, 0xff000000);
    }
    return refuse("unknown coding %08llx at %lld bits a pixel", compression, bitCount_);
}

bool AviReader::setMasks(quint32 red, quint32 green, quint32 blue)
{
    const std::array<quint32, 3> masks{red, green, blue};
    const quint64 pixel = (quint64(1) << bitCount_) - 1;
    quint32 taken = 0;
    for (size_t i = 0; i < masks.size(); ++i) {
        const quint32 mask = masks[i];
        const int shift = mask == 0 ? 0 : std::countr_zero(mask);
        const int bits = std::popcount(mask);
        // One run of bits within the pixel, apart from the other colours'.
        if (mask == 0 || mask > pixel || (mask >> shift) != (quint64(1) << bits) - 1 || (mask & taken) != 0)
            return refuse("bit fields %08llx %08llx %08llx", red, green, blue);
        taken |= mask;
        channels_[i] = {shift, bits};
    }
    return true;
}

bool AviReader::readFrames(qsizetype begin, qsizetype end, int depth)
{
    const Bytes bytes(bytes_);
    const char stream[3] = {char('0' + streamNumber_ / 10), char('0' + streamNumber_ % 10), '\0'};
    return forEachChunk(bytes_, begin, end, refusal_, [&](qsizetype id, qsizetype data, qsizetype size) {
        if (bytes.is(id, "LIST")) {
            if (size < 4 || !bytes.is(data, "rec "))
                return true;
            if (depth == maxRecDepth)
                return refuse("rec lists nested deeper than %lld", maxRecDepth);
            return readFrames(data + 4, data + size, depth + 1);
        }
        if (!bytes.isPair(id, stream))
            return true;
        const bool frame = bytes.isPair(id + 2, "db") || bytes.isPair(id + 2, "dc");
        const bool paletteChange = bytes.isPair(id + 2, "pc");
        if (!frame && !paletteChange)
            return true;
        if (chunks_.size() >= size_t(2 * maxFrames))
            return refuse("more than %lld frames and palette changes", 2 * maxFrames);
        if (frame && frameCount_++ == maxFrames)
            return refuse("more than %lld frames", maxFrames);
        chunks_.push_back({data, size, paletteChange});
        return true;
    });
}

qsizetype AviReader::stride(qsizetype frameBytes) const
{
    const qsizetype padded = (qsizetype(width_) * bitCount_ + 31) / 32 * 4;
    const qsizetype unpadded = leastRowBytes();
    if (frameBytes < unpadded * height_)
        return 0;
    // Palette rows share the frame's bytes out evenly, as ffmpeg reads them.
    if (rowsShareFrame_)
        return frameBytes / height_;
    return frameBytes >= padded * height_ ? padded : unpadded;
}

qsizetype AviReader::leastRowBytes() const
{
    return coding_ == Coding::Yuy2 ? yuy2RowBytes(width_) : (qsizetype(width_) * bitCount_ + 7) / 8;
}

bool AviReader::checkFrame(int index, const Chunk& chunk)
{
    // An empty chunk repeats the frame before.
    if (chunk.size == 0)
        return true;
    if (coding_ != Coding::Rle8 && stride(chunk.size) == 0) {
        return refuse("frame %lld holds %lld bytes, its picture %lld", index, chunk.size, leastRowBytes() * height_);
    }
    if (coding_ == Coding::Rle8
        && !drawRle8(Bytes(bytes_).at(chunk.offset), chunk.size, width_, height_, nullptr, nullptr))
        return refuse("frame %lld draws outside its picture or is cut short", index);
    return true;
}

AviReader::PaletteRange AviReader::paletteRangeOf(const Chunk& chunk) const
{
    // First entry, count (0 for all 256), flags, then red, green, blue, flags each.
    const Bytes bytes(bytes_);
    return {bytes.byte(chunk.offset), bytes.byte(chunk.offset + 1) != 0 ? bytes.byte(chunk.offset + 1) : 256};
}

bool AviReader::checkPaletteChange(const Chunk& chunk)
{
    const auto [first, count] = chunk.size >= 4 ? paletteRangeOf(chunk) : PaletteRange{0, 0};
    if (count == 0 || chunk.size < 4 + 4 * qsizetype(count) || first + count > 256)
        return refuse("a palette change at %lld is cut short or runs past the palette", chunk.offset);
    return true;
}

void AviReader::restart()
{
    decoded_ = -1;
    nextChunk_ = 0;
    palette_ = firstPalette_;
    const size_t pixels = size_t(width_) * size_t(height_);
    if (indexed())
        indices_.assign(pixels, 0);
    stale_ = {0, height_ - 1};
    pixels_.assign(pixels, opaque(0, 0, 0));
}

std::span<const quint32> AviReader::frame(int index)
{
    if (index == decoded_)
        return pixels_; // as made for the last call: nothing has changed since
    // The pictures are made on the first call, so that opening costs no more than the file.
    if (index < decoded_ || pixels_.empty())
        restart();
    while (decoded_ < index) {
        const Chunk& chunk = chunks_[size_t(nextChunk_++)];
        if (chunk.paletteChange) {
            changePalette(chunk);
        } else {
            draw(chunk);
            ++decoded_;
        }
    }
    // Only the rows drawn on since are made again: a small change to a large frame costs little.
    if (indexed() && stale_.first <= stale_.last) {
        const qsizetype begin = qsizetype(stale_.first) * width_;
        const qsizetype end = qsizetype(stale_.last + 1) * width_;
        std::transform(indices_.begin() + begin, indices_.begin() + end, pixels_.begin() + begin,
                       [&](quint8 i) { return palette_[i]; });
    }
    stale_ = {};
    return pixels_;
}

void AviReader::changePalette(const Chunk& chunk)
{
    const Bytes bytes(bytes_);
    const auto [first, count] = paletteRangeOf(chunk);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = chunk.offset + 4 + 4 * i;
        palette_[size_t(first + i)] = opaque(bytes.byte(at), bytes.byte(at + 1), bytes.byte(at + 2));
    }
    stale_ = {0, height_ - 1};
}

quint32 AviReader::rgbPixel(const quint8* in) const
{
    quint32 word = 0;
    for (int i = 0; i < bitCount_ / 8; ++i)
        word |= quint32(in[i]) << (bigEndian_ ? bitCount_ - 8 - 8 * i : 8 * i);
    std::array<quint32, 3> colour{};
    for (size_t i = 0; i < colour.size(); ++i) {
        const auto [shift, bits] = channels_[i];
        const quint32 value = word >> shift & ((quint64(1) << bits) - 1);
        if (bits >= 8) {
            colour[i] = value >> (bits - 8);
            continue;
        }
        // Fewer bits are repeated down to the eighth: five bits of 31 make 255.
        for (int filled = 0; filled < 8; filled += bits)
            colour[i] |= value << (8 - bits) >> filled;
    }
    return opaque(colour[0], colour[1], colour[2]);
}

void AviReader::draw(const Chunk& chunk)
{
    if (chunk.size == 0)
        return;
    const quint8* data = Bytes(bytes_).at(chunk.offset);
    if (coding_ == Coding::Rle8) {
        drawRle8(data, chunk.size, width_, height_, indices_.data(), &stale_);
        return;
    }
    const qsizetype rowBytes = stride(chunk.size);
    for (int y = 0; y < height_; ++y) {
        const quint8* in = data + (topDown_ ? y : height_ - 1 - y) * rowBytes;
        const qsizetype row = qsizetype(y) * width_;
        if (coding_ == Coding::Rgb) {
            for (int x = 0; x < width_; ++x)
                pixels_[size_t(row + x)] = rgbPixel(in + qsizetype(x) * (bitCount_ / 8));
            continue;
        }
        if (coding_ == Coding::Yuy2) {
            yuy2Row({in, size_t(rowBytes)}, std::span(pixels_).subspan(size_t(row), size_t(width_)));
            continue;
        }
        // Indices from the high bits of each byte down.
        const int perByte = 8 / bitCount_;
        const int mask = (1 << bitCount_) - 1;
        for (int x = 0; x < width_; ++x) {
            const int shift = (perByte - 1 - x % perByte) * bitCount_;
            indices_[size_t(row + x)] = quint8(in[x / perByte] >> shift & mask);
        }
    }
    stale_ = {0, height_ - 1};
}

} // namespace platform
