// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's bytes read whole, never past a limit: the loop both systems'
// readers of regular files share (regularfile.h), above their own reads.

#include "system/result.h"

#include <QByteArray>
#include <functional>

namespace platform {

// Up to `most` bytes into `into`: how many, 0 at the end of the file.
using ReadSome = std::function<Result<qsizetype>(char* into, qsizetype most)>;

// What `readSome` gives until it gives no more, from a file the system says
// holds `size` bytes. Fails with readSome's failure, or with
// Failure::largerThan when the file holds more than `maxBytes`: said so from
// the start, it is not read at all; grown past the limit while read, the
// reading stops there.
Result<QByteArray> readBounded(qint64 size, qint64 maxBytes, const ReadSome& readSome);

} // namespace platform
