// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title picture's decoder.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

// Decodes a JPEG with libjpeg into an opaque QImage::Format_RGB32 image, the
// format a pixmap holds, so showing it needs no conversion. Returns a null
// image when the data is no JPEG or has colours other than grey or RGB.
QImage decodeJpeg(const QByteArray& data);
// The same, brought to `size` (stretched as a picture fills its box): decoded
// at the smallest of libjpeg's fast reductions (a half, a quarter, an eighth)
// that still covers `size`, or whole, then smoothly scaled to it. Safe on any
// thread.
QImage decodeJpeg(const QByteArray& data, QSize size);

} // namespace platform
