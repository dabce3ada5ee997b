// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The little-endian fields of the Windows file formats the game reads (BMP,
// AVI, WAV). The caller checks that the field lies within the bytes.

#include <QByteArray>
#include <QtEndian>

namespace platform {

template <typename T>
T littleEndian(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

} // namespace platform
