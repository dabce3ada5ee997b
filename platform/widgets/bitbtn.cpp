// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/bitbtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {

constexpr int glyphSpacing = 4; // between the caption and the glyph

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
}

void TBitBtn::setGlyph(const QImage& bitmap, int numGlyphs)
{
    if (bitmap.isNull()) {
        glyph_ = QImage();
        update();
        return;
    }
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
