// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button glyph's decoder.

#include "system/result.h"

#include <QByteArray>
#include <QImage>

namespace platform {

// Reads a glyph bitmap as Windows stores it, a BMP file: uncompressed, with
// 1, 4 or 8 bits per pixel and its colour table. Fails, saying why, for
// anything else, or when the file is cut short.
Result<QImage> readGlyphBitmap(const QByteArray& bmp);

} // namespace platform
