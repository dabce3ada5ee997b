// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitbtn.h"

#include <QList>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QtEndian>

namespace platform {

namespace {

constexpr int glyphSpacing = 4; // between the caption and the glyph

// The bitmap's little-endian fields; the callers check that the header is there.
template <typename T>
T field(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<T>(data.constData() + at);
}

} // namespace

// Read by hand: the glyph is the only bitmap the window loads, and Qt's image
// reader looks through every image plugin the first time it is asked.
QImage readGlyphBitmap(const QByteArray& bmp)
{
    constexpr qsizetype fileHeader = 14, infoHeader = 40;
    if (bmp.size() < fileHeader + infoHeader || !bmp.startsWith("BM"))
        return {};
    const qint64 pixelsAt = field<quint32>(bmp, 10);
    const qint64 headerSize = field<quint32>(bmp, 14);
    const qint64 width = field<qint32>(bmp, 18);
    const qint64 rows = field<qint32>(bmp, 22); // negative: stored top row first
    const int bits = int(field<quint16>(bmp, 28));
    const qint64 height = qAbs(rows);
    constexpr qint64 largest = 1 << 14;
    if (headerSize < infoHeader || field<quint16>(bmp, 26) != 1 || field<quint32>(bmp, 30) != 0
        || (bits != 1 && bits != 4 && bits != 8) || width <= 0 || width > largest || height == 0 || height > largest)
        return {};
    const qint64 used = field<quint32>(bmp, 46);
    const qint64 colourCount = used == 0 ? qint64(1) << bits : used;
    const qint64 tableAt = fileHeader + headerSize;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (colourCount > qint64(1) << bits || tableAt + 4 * colourCount > pixelsAt
        || pixelsAt + stride * height > bmp.size())
        return {};

    QList<QRgb> colours;
    for (qint64 i = 0; i < colourCount; ++i)
        colours << qRgb(quint8(bmp[tableAt + 4 * i + 2]), quint8(bmp[tableAt + 4 * i + 1]),
                        quint8(bmp[tableAt + 4 * i]));
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (qint64 y = 0; y < height; ++y) {
        const char* row = bmp.constData() + pixelsAt + stride * (rows > 0 ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            const int shift = bits * (perByte - 1 - int(x % perByte));
            const int index = (quint8(row[x / perByte]) >> shift) & mask;
            if (index >= colours.size())
                return {};
            out[x] = colours[index];
        }
    }
    return image;
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
}

void TBitBtn::setGlyph(const QImage& bitmap, int numGlyphs)
{
    const int width = numGlyphs > 0 ? bitmap.width() / numGlyphs : bitmap.width();
    glyph_ = bitmap.copy(0, 0, width, bitmap.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = glyph_.pixel(0, glyph_.height() - 1);
    for (int y = 0; y < glyph_.height(); ++y)
        for (int x = 0; x < glyph_.width(); ++x)
            if (glyph_.pixel(x, y) == transparent)
                glyph_.setPixel(x, y, qRgba(0, 0, 0, 0));
    update();
}

// The style draws the button itself; caption and glyph are laid out here,
// centred together with the glyph to the right, which Qt's own push button
// cannot do.
void TBitBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    // The glyph keeps its own size in device pixels, as on a screen that
    // does not scale, so its pixels stay sharp.
    QImage glyph = glyph_;
    glyph.setDevicePixelRatio(devicePixelRatioF());
    const QSizeF glyphSize = glyph.deviceIndependentSize();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int spacing = glyph.isNull() ? 0 : glyphSpacing;
    int x = int((width() - textWidth - spacing - glyphSize.width()) / 2);
    if (isDown())
        x += 1;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (!glyph.isNull())
        painter.drawImage(QPoint(x + textWidth + spacing, int((height() - glyphSize.height()) / 2)), glyph);
}

} // namespace platform
