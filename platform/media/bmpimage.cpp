// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/bmpimage.h"

#include "media/littleendian.h"

#include <QList>

namespace platform {

// Read by hand: the glyph is the only bitmap the window loads, and Qt's image
// reader looks through every image plugin the first time it is asked.
Result<QImage> readGlyphBitmap(const QByteArray& bmp)
{
    constexpr qsizetype fileHeader = 14, infoHeader = 40;
    // The fields read below end at byte 50, so this length check must come before them:
    // littleEndian checks no bounds.
    if (bmp.size() < fileHeader + infoHeader || !bmp.startsWith("BM"))
        return Failure(QStringLiteral("not a BMP file"));
    const qint64 pixelsAt = littleEndian<quint32>(bmp, 10);
    const qint64 headerSize = littleEndian<quint32>(bmp, 14);
    const qint64 width = littleEndian<qint32>(bmp, 18);
    const qint64 rows = littleEndian<qint32>(bmp, 22); // negative: stored top row first
    const int bits = int(littleEndian<quint16>(bmp, 28));
    const qint64 height = qAbs(rows);
    constexpr qint64 largest = 1 << 14;
    if (headerSize < infoHeader || littleEndian<quint16>(bmp, 26) != 1 || littleEndian<quint32>(bmp, 30) != 0
        || (bits != 1 && bits != 4 && bits != 8) || width <= 0 || width > largest || height == 0 || height > largest)
        return Failure(
            QStringLiteral("not an uncompressed bitmap of 1, 4 or 8 bits, at most %1 pixels a side").arg(largest));
    // A count of zero means a full table: 16 colours at 4 bits.
    const qint64 used = littleEndian<quint32>(bmp, 46);
    const qint64 colourCount = used == 0 ? qint64(1) << bits : used;
    const qint64 tableAt = fileHeader + headerSize;
    // Rows are padded to four bytes: 10 pixels of 4 bits give (40 + 31) / 32 * 4 = 8 bytes, 5 of
    // them used.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    // Past this check the table and every row lie within the file, so the loops below index
    // without checking; the sums are in 64 bits and cannot overflow.
    if (colourCount > qint64(1) << bits || tableAt + 4 * colourCount > pixelsAt
        || pixelsAt + stride * height > bmp.size())
        return Failure(QStringLiteral("cut short"));

    QList<QRgb> colours;
    // Entries are four bytes, blue first; the fourth is ignored and qRgb makes each colour opaque.
    for (qint64 i = 0; i < colourCount; ++i)
        colours << qRgb(quint8(bmp[tableAt + 4 * i + 2]), quint8(bmp[tableAt + 4 * i + 1]),
                        quint8(bmp[tableAt + 4 * i]));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (qint64 y = 0; y < height; ++y) {
        // Stored bottom-up with height 3, y = 0 reads stored row 2.
        const char* row = bmp.constData() + pixelsAt + stride * (rows > 0 ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = bits * (perByte - 1 - int(x % perByte));
            const int index = (quint8(row[x / perByte]) >> shift) & mask;
            // A table may hold fewer colours than the bits can index.
            if (index >= colours.size())
                return Failure(QStringLiteral("a colour past the end of its table"));
            out[x] = colours[index];
        }
    }
    return image;
}

} // namespace platform
