// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page is a screen of 120 dots per inch in its CSS pixels,
// so that a program laid out for the original desktop's large fonts keeps its
// layout, one pixel of it to each CSS pixel, and Qt scales nothing more than
// that: the page's own device pixels per CSS pixel (window.devicePixelRatio)
// are the device pixel ratio the program lays itself out in, so the window
// keeps its size on the page and is sharp on a scaled screen.
#include "desktop/devicepixels.h"

#include <QByteArray>
#include <QtGlobal>

#include <emscripten.h>

namespace platform {
namespace {

constexpr int pageDotsPerInch = 120;

// Read by Qt's screen once the application is made.
// clang-format off
EM_JS(void, setPageDotsPerInch, (int dpi), { Module.qtFontDpi = dpi; });
// clang-format on

} // namespace

void useDevicePixels()
{
    setPageDotsPerInch(pageDotsPerInch);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
}

} // namespace platform
