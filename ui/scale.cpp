// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scale.h"

#include "system/rounding.h"

#include <QFont>
#include <cstdlib>

namespace layout {

int mulDiv(int a, int b, int c)
{
    // The quotient of two such products is a half exactly when its true value is one.
    return static_cast<int>(platform::roundHalfEven(static_cast<long double>(a) * b / c));
}

Scale::Scale(int dpi, qreal ratio)
    : screenDpi(dpi), pixelRatio(ratio), fontHeight(mulDiv(designFontHeight, dpi, designDpi)),
      // Fallback fonts differ from the bitmap font the layout was drawn with
      // in their line spacing; the text height is taken as that font's,
      // 16 pixels for every 13 of font height.
      textHeight(mulDiv(fontHeight, designTextHeight, designFontHeight))
{
}

int Scale::logical(int devicePixels) const
{
    // Qt rounds a logical measure times the ratio to the nearest device pixel.
    auto miss = [&](int l) { return std::abs(qRound(l * pixelRatio) - devicePixels); };
    const int guess = qRound(devicePixels / pixelRatio);
    int best = guess + 1;
    for (const int l : {guess, guess - 1})
        if (miss(l) < miss(best))
            best = l;
    return best;
}

void Scale::setHeight(QFont& font, int devicePixels) const
{
    const qreal pixels = devicePixels / pixelRatio;
    if (qFuzzyIsNull(pixels - qRound(pixels)))
        font.setPixelSize(qRound(pixels));
    else // points count at the logical resolution, screenDpi / pixelRatio
        font.setPointSizeF(devicePixels * 72.0 / screenDpi);
}

QRect Scale::box(int left, int top, int width, int height) const
{
    const Scale& s = *this;
    return QRect(QPoint(s(left), s(top)), QPoint(s(left + width) - 1, s(top + height) - 1));
}

} // namespace layout
