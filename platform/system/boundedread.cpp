// SPDX-License-Identifier: GPL-3.0-or-later
// Reading in blocks up to a limit, on either system.
#include "system/boundedread.h"

namespace platform {

Result<QByteArray> readBounded(qint64 size, qint64 maxBytes, const ReadSome& readSome)
{
    // A file far too large is refused without reading it up to the limit first.
    if (size > maxBytes)
        return Failure::largerThan(maxBytes);
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    char block[64 * 1024];
    for (;;) {
        const Result<qsizetype> n = readSome(block, qsizetype(sizeof block));
        if (!n)
            return n.failure();
        if (*n == 0)
            return bytes;
        // A file still growing past the limit is refused like one that was too large from the start.
        if (bytes.size() + *n > maxBytes)
            return Failure::largerThan(maxBytes);
        bytes.append(block, *n);
    }
}

} // namespace platform
