#pragma once
// A push button with a bitmap glyph to the right of its caption. A glyph
// bitmap may hold several images side by side; the first is the normal one.

#include <QByteArray>
#include <QImage>
#include <QPushButton>

namespace platform {

// Reads a glyph bitmap as Windows stores it, a BMP file: uncompressed, with
// 1, 4 or 8 bits per pixel and its colour table. Returns a null image for
// anything else, or when the file is cut short.
QImage readGlyphBitmap(const QByteArray& bmp);

class TBitBtn : public QPushButton {
public:
    explicit TBitBtn(QWidget* parent = nullptr);
    // numGlyphs images of equal width side by side in bitmap; the colour of
    // its bottom-left pixel is transparent.
    void setGlyph(const QImage& bitmap, int numGlyphs = 1);
    const QImage& Glyph() const { return glyph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage glyph_;
};

} // namespace platform
