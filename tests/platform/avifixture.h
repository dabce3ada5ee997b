#pragma once
// Writes the smallest AVI that players accept: one uncompressed video stream
// of 24-bit bottom-up frames, with an index.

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

// All frames must have the same size.
inline QByteArray uncompressedAvi(const QList<QImage>& frames, quint32 framesPerSecond)
{
    const quint32 width = frames.front().width();
    const quint32 height = frames.front().height();
    const quint32 count = frames.size();

    QByteArray movi;
    QByteArray index;
    for (const QImage& frame : frames) {
        // QImage rows are padded to four bytes, like a DIB's.
        const QImage dib = frame.convertToFormat(QImage::Format_BGR888).mirrored();
        const QByteArray pixels(reinterpret_cast<const char*>(dib.constBits()), dib.sizeInBytes());
        index += QByteArray("00db") + words({0x10 /* key frame */, quint32(4 + movi.size()), quint32(pixels.size())});
        movi += chunk("00db", pixels);
    }
    const quint32 frameBytes = frames.front().convertToFormat(QImage::Format_BGR888).sizeInBytes();

    const QByteArray avih = words({1000000 / framesPerSecond, frameBytes * framesPerSecond, 0, 0x10 /* has index */,
                                   count, 0, 1, frameBytes, width, height, 0, 0, 0, 0});
    const QByteArray strh = QByteArray("vidsDIB ")
        + words({0, 0, 0, 1, framesPerSecond, 0, count, frameBytes, 0xffffffff, 0, 0, (height << 16) | width});
    const QByteArray strf = words({40, width, height, 1 | (24 << 16), 0, frameBytes, 0, 0, 0, 0});

    const QByteArray hdrl = chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf));
    return chunk("RIFF", QByteArray("AVI ") + list("hdrl", hdrl) + list("movi", movi) + chunk("idx1", index));
}

} // namespace avifixture
