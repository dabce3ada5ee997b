// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes AVI clips for the tests: one video stream of frames given as chunks
// (uncompressed pictures, RLE8 data as written by hand, palette changes),
// with or without an index, a sound stream or "rec " lists, or streamed as
// to a pipe.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

namespace avifixture {

inline QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    for (const quint32 v : values) {
        const quint32 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    return bytes;
}

inline QByteArray chunk(const char* id, const QByteArray& data)
{
    QByteArray bytes = QByteArray(id, 4) + words({quint32(data.size())}) + data;
    if (data.size() % 2)
        bytes.append('\0');
    return bytes;
}

inline QByteArray list(const char* type, const QByteArray& data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

constexpr quint32 uncompressed = 0;
constexpr quint32 rle8 = 1;
constexpr quint32 bitFields = 3;

// A four-character code as the file holds it.
constexpr quint32 fourCc(const char (&id)[5])
{
    return quint32(quint8(id[0])) | quint32(quint8(id[1])) << 8 | quint32(quint8(id[2])) << 16
           | quint32(quint8(id[3])) << 24;
}

struct Chunk {
    QByteArray id; // "db", "dc" or "pc"; the stream's number is put before it
    QByteArray data;
};

struct Clip {
    int width = 0;
    int height = 0; // negative: top-down
    int bitCount = 24;
    quint32 compression = uncompressed;
    QList<QRgb> palette; // for 8 bits
    quint32 rate = 10;
    quint32 scale = 1;
    quint32 microsecondsPerFrame = 100000;
    QList<Chunk> chunks;
    qint64 statedFrames = -1; // -1: the number of frame chunks
    bool index = true;
    int recLists = 0;        // how many "rec " lists, one in another, hold each chunk
    bool soundFirst = false; // a sound stream before the video, whose chunks come between the frames
    bool videoStream = true;
    bool streamed = false;  // RIFF and movi lengths of 0xffffffff, as a writer to a pipe leaves them
    QByteArray formatExtra; // after the format's 40 bytes, before the palette: bit-field masks
};

// A picture as an uncompressed frame of `bitCount` bits, rows padded to four
// bytes unless not `padded`, bottom-up unless `topDown`. At 1, 4 and 8 bits
// each pixel is its colour's place in `palette`.
inline QByteArray dib(const QImage& picture, int bitCount, bool topDown, const QList<QRgb>& palette = {},
                      bool padded = true)
{
    const int stride = padded ? (picture.width() * bitCount + 31) / 32 * 4 : (picture.width() * bitCount + 7) / 8;
    QByteArray bytes;
    for (int row = 0; row < picture.height(); ++row) {
        const int y = topDown ? row : picture.height() - 1 - row;
        QByteArray line;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            const int index = int(palette.indexOf(c | 0xff000000u));
            switch (bitCount) {
            case 1:
            case 4: { // from the high bits of a byte down
                const int perByte = 8 / bitCount;
                if (x % perByte == 0)
                    line += '\0';
                line.back() = char(line.back() | index << (perByte - 1 - x % perByte) * bitCount);
                break;
            }
            case 8: line += char(index); break;
            case 16: {
                const quint16 v = quint16((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
                line += char(v & 0xff);
                line += char(v >> 8);
                break;
            }
            default:
                line += char(qBlue(c));
                line += char(qGreen(c));
                line += char(qRed(c));
                if (bitCount == 32)
                    line += char(0x7f); // unused
            }
        }
        line.resize(stride, '\0');
        bytes += line;
    }
    return bytes;
}

inline QByteArray avi(const Clip& clip)
{
    const QByteArray stream = clip.soundFirst ? "01" : "00";
    const quint32 frameCount = quint32(
        std::count_if(clip.chunks.begin(), clip.chunks.end(), [](const Chunk& c) { return c.id != "pc"; }));
    const quint32 stated = clip.statedFrames < 0 ? frameCount : quint32(clip.statedFrames);
    const quint32 width = quint32(clip.width);
    const quint32 height = quint32(std::abs(clip.height));
    const quint32 frameBytes = quint32((clip.width * clip.bitCount + 31) / 32 * 4) * height;
    const auto sized = [&](const char* id, const QByteArray& data) {
        QByteArray bytes = chunk(id, data);
        if (clip.streamed)
            qToLittleEndian(0xffffffffu, bytes.data() + 4);
        return bytes;
    };

    QByteArray movi;
    QByteArray index;
    for (const Chunk& c : clip.chunks) {
        if (clip.soundFirst)
            movi += chunk("00wb", QByteArray(8, '\x80'));
        const QByteArray id = stream + c.id;
        index += id + words({0x10 /* key frame */, quint32(4 + movi.size()), quint32(c.data.size())});
        QByteArray bytes = chunk(id.constData(), c.data);
        for (int i = 0; i < clip.recLists; ++i)
            bytes = list("rec ", bytes);
        movi += bytes;
    }

    const QByteArray avih = words({clip.microsecondsPerFrame, 0, 0, clip.index ? 0x10u : 0u, stated, 0,
                                   clip.soundFirst ? 2u : 1u, frameBytes, width, height, 0, 0, 0, 0});
    QByteArray palette;
    for (const QRgb c : clip.palette)
        palette += words({c & 0xffffffu});
    const QByteArray strh = QByteArray("vidsDIB ")
                            + words({0, 0, 0, clip.scale, clip.rate, 0, stated, frameBytes, 0xffffffff, 0, 0,
                                     (height << 16) | width});
    const QByteArray strf = words({40, width, quint32(clip.height), 1 | quint32(clip.bitCount) << 16, clip.compression,
                                   frameBytes, 0, 0, quint32(clip.palette.size()), 0})
                            + clip.formatExtra + palette;
    const QByteArray sound = list("strl",
                                  chunk("strh", QByteArray("auds") + words({0, 0, 0, 0, 1, 11025, 0, 8, 0, 0, 1, 0, 0}))
                                      + chunk("strf", words({0x00010001, 11025, 11025, 0x00080001})));
    QByteArray streams = clip.soundFirst ? sound : QByteArray();
    if (clip.videoStream)
        streams += list("strl", chunk("strh", strh) + chunk("strf", strf));
    const QByteArray hdrl = chunk("avih", avih) + streams;
    return sized("RIFF", QByteArray("AVI ") + list("hdrl", hdrl) + sized("LIST", QByteArray("movi") + movi)
                             + (clip.index ? chunk("idx1", index) : QByteArray()));
}

// The smallest clip players accept: 24-bit bottom-up frames, with an index.
inline QByteArray uncompressedAvi(const QList<QImage>& frames, quint32 framesPerSecond)
{
    Clip clip;
    clip.width = frames.front().width();
    clip.height = frames.front().height();
    clip.rate = framesPerSecond;
    clip.microsecondsPerFrame = 1000000 / framesPerSecond;
    for (const QImage& frame : frames)
        clip.chunks.append({"db", dib(frame, 24, false)});
    return avi(clip);
}

} // namespace avifixture
