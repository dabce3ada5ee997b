// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// YUY2 pictures (4:2:2, the bytes Y0 U Y1 V for each pair of pixels) made
// into RGB as ITU-R BT.601 gives them for limited range: Y from 16 to 235,
// U and V from 16 to 240 about 128.

#include <QtGlobal>

#include <span>

namespace platform {

// The bytes of a row of `width` pixels: whole pairs, so an odd width takes
// a second Y that is not shown.
constexpr qsizetype yuy2RowBytes(int width)
{
    return (qsizetype(width) + 1) / 2 * 4;
}

// `pixels` as 0xffRRGGBB from the YUY2 bytes of one row, each pair of pixels
// sharing its U and V; colours beyond 0..255 are clamped. `row` holds at
// least yuy2RowBytes(pixels.size()) bytes.
void yuy2Row(std::span<const quint8> row, std::span<quint32> pixels);

} // namespace platform
