#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// Decodes a JPEG with libjpeg. Returns a null image when the data is no JPEG.
QImage decodeJpeg(const QByteArray& data);

} // namespace platform
