// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button glyph's decoder.

#include <QByteArray>
#include <QImage>

namespace platform {

// Reads a glyph bitmap as Windows stores it, a BMP file: uncompressed, with
// 1, 4 or 8 bits per pixel and its colour table. Returns a null image for
// anything else, or when the file is cut short.
QImage readGlyphBitmap(const QByteArray& bmp);

} // namespace platform
