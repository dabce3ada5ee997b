// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scaling rule: Form1 is laid out in pixels at 120 dpi, where its 8 pt font is 13 pixels
// high and has a text height of 16. On another screen the font height follows
// the resolution, and every edge and font follows the font's text height.
// The layout is worked out in the screen's device pixels, which the game has
// Qt use as its own (platform/desktop/devicepixels.h). Where the system still scales
// windows (Qt's device pixel ratio above 1) every measure is then carried over
// into Qt's logical pixels, so the window keeps its size on the screen.

#include <QFont>
#include <QRect>

namespace layout {

constexpr int designDpi = 120;
constexpr int designFontHeight = 13;
constexpr int designTextHeight = 16;
// Character heights of the 8 pt and 10 pt fonts at 120 dpi.
constexpr int smallFont = 13;
constexpr int largeFont = 17;

// a * b / c (c > 0) rounded to the nearest, halves to the even neighbour.
int mulDiv(int a, int b, int c);

struct Scale {
    int screenDpi;    // device pixels per inch
    qreal pixelRatio; // device pixels per logical pixel
    int fontHeight;   // the window font's height in device pixels on this screen
    int textHeight;   // its text height, which drives the scaling

    explicit Scale(int screenDpi, qreal pixelRatio = 1);
    // An edge or size of the layout on this screen, in device pixels.
    int device(int v) const { return mulDiv(v, textHeight, designTextHeight); }
    // The logical measure that Qt turns into the device measure nearest to
    // the given one; where two are as near, the larger, so nothing is cut.
    int logical(int devicePixels) const;
    // An edge or size of the layout in logical pixels.
    int operator()(int v) const { return logical(device(v)); }
    // The four edges of a box, each scaled on its own.
    QRect box(int left, int top, int width, int height) const;
    // A font of the given height in device pixels. Qt takes pixel sizes in
    // whole logical pixels only, so a height that falls between them is
    // given in points.
    void setHeight(QFont& font, int devicePixels) const;
};

} // namespace layout
