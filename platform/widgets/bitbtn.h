// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button with a bitmap glyph to the right of its caption. A glyph
// bitmap may hold several images side by side; the first is the normal one.

#include <QImage>
#include <QPushButton>

namespace platform {

class TBitBtn : public QPushButton {
public:
    explicit TBitBtn(QWidget* parent = nullptr);
    // numGlyphs images of equal width side by side in bitmap; the colour of
    // its bottom-left pixel is transparent. A null bitmap leaves the button
    // without a glyph.
    void setGlyph(const QImage& bitmap, int numGlyphs = 1);
    const QImage& Glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage glyph_;
};

} // namespace platform
