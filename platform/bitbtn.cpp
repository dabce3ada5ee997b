#include "platform/bitbtn.h"

#include <QBitmap>
#include <QPixmap>

namespace platform {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    // The glyph stands right of the caption.
    setLayoutDirection(Qt::RightToLeft);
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
    setIcon(QIcon(QPixmap::fromImage(glyph_)));
    setIconSize(glyph_.size());
}

} // namespace platform
