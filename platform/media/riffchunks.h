// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chunks of a RIFF file (AVI, WAV): an id of four characters, a
// little-endian length, the data, and a pad byte after odd-sized data.

#include "media/littleendian.h"

#include <QByteArray>

namespace platform {

// Offsets and lengths in 64 bits, where a length of 32 bits always fits, also
// where qsizetype has 32 (the browser's wasm32).
struct RiffChunk {
    qint64 at;   // the chunk's header
    qint64 data; // its data, after the header
    qint64 size; // its data's length, as the header says
};

constexpr qint64 riffChunkHeaderBytes = 8;

// Calls `each` (bool(RiffChunk&)) with every chunk of [begin, end) whose
// header lies within it, while `each` returns true; `each` may change the
// chunk's size, which decides where the next chunk starts. Nothing checks
// the size against `end`. Returns where the walk stopped: at `end` or past
// it after the last chunk, else at the chunk `each` stopped at or at a header
// that `end` cuts short.
template <class Each>
qint64 walkRiffChunks(const QByteArray& bytes, qint64 begin, qint64 end, const Each& each)
{
    qint64 at = begin;
    while (end - at >= riffChunkHeaderBytes) {
        RiffChunk chunk{at, at + riffChunkHeaderBytes, littleEndian<quint32>(bytes, qsizetype(at) + 4)};
        if (!each(chunk))
            return at;
        at = chunk.data + chunk.size + (chunk.size & 1);
    }
    return at;
}

} // namespace platform
