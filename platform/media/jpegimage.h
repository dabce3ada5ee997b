// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title picture's decoder.

#include "system/result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

// Decodes a JPEG with libjpeg into an opaque QImage::Format_RGB32 image, the
// format a pixmap holds, so showing it needs no conversion. Fails with
// libjpeg's text when the data is no JPEG or has colours other than grey or
// RGB.
Result<QImage> decodeJpeg(const QByteArray& data);
// The same, brought to `size` (stretched as a picture fills its box): decoded
// at the smallest of libjpeg's fast reductions (a half, a quarter, an eighth)
// that still covers `size`, or whole, then smoothly scaled to it. Safe on any
// thread.
Result<QImage> decodeJpeg(const QByteArray& data, QSize size);

} // namespace platform
