#pragma once
// Form1 is laid out in pixels at 120 dpi, where its 8 pt font is 13 pixels
// high and has a text height of 16. On another screen the font height follows
// the resolution, and every edge and font follows the font's text height.

#include <QRect>

namespace layout {

constexpr int designDpi = 120;
constexpr int designFontHeight = 13;
constexpr int designTextHeight = 16;
// Character heights of the 8 pt and 10 pt fonts at 120 dpi.
constexpr int smallFont = 13;
constexpr int largeFont = 17;

// a * b / c rounded to the nearest, halves away from zero.
int mulDiv(int a, int b, int c);

struct Scale {
    int fontHeight; // the window font's pixel height on this screen
    int textHeight; // its text height, which drives the scaling

    explicit Scale(int screenDpi);
    // An edge or size of the layout on this screen.
    int operator()(int v) const { return mulDiv(v, textHeight, designTextHeight); }
    // The four edges of a box, each scaled on its own.
    QRect box(int left, int top, int width, int height) const;
};

} // namespace layout
