// SPDX-License-Identifier: GPL-3.0-or-later
// BT.601's matrix in integers: each factor to 1/65536, rounded once at the end.

#include "media/yuvframe.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int fractionBits = 16;
// 255/219 for Y; for U and V, BT.601's factors times 255/224.
constexpr int fromY = 76309;      // 1.164384
constexpr int redFromV = 104597;  // 1.596027
constexpr int greenFromU = 25675; // 0.391762
constexpr int greenFromV = 53279; // 0.812968
constexpr int blueFromU = 132201; // 2.017232

quint32 level(int fixed)
{
    return quint32(std::clamp((fixed + (1 << (fractionBits - 1))) >> fractionBits, 0, 255));
}

} // namespace

void yuy2Row(std::span<const quint8> row, std::span<quint32> pixels)
{
    for (size_t x = 0; x < pixels.size(); ++x) {
        const std::span<const quint8> pair = row.subspan(x / 2 * 4, 4);
        const int y = fromY * (pair[x % 2 * 2] - 16);
        const int u = pair[1] - 128;
        const int v = pair[3] - 128;
        pixels[x] = 0xff000000u | level(y + redFromV * v) << 16 | level(y - greenFromU * u - greenFromV * v) << 8
                    | level(y + blueFromU * u);
    }
}

} // namespace platform
