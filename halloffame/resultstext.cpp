// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultstext.h"

#include <cstring>

namespace halloffame {

namespace {

// The first `c` in [from, to), or nullptr.
const char* find(const char* from, const char* to, char c)
{
    return from == to ? nullptr : static_cast<const char*>(std::memchr(from, c, size_t(to - from)));
}

} // namespace

qsizetype keptOfTail(QByteArrayView tail)
{
    const char* mark = find(tail.begin(), tail.end(), endOfText);
    return mark ? mark - tail.begin() : tail.size();
}

bool LineSplitter::feed(QByteArrayView bytes)
{
    if (ended_ || bytes.isEmpty())
        return !ended_;
    const char* at = bytes.begin();
    // Nothing after the first byte 26 is looked at.
    const char* const endOfTextMark = find(at, bytes.end(), endOfText);
    const char* const stop = endOfTextMark ? endOfTextMark : bytes.end();
    if (std::exchange(afterCr_, false) && at != stop && *at == '\n')
        ++at;
    while (at != stop) {
        const char* const cr = find(at, stop, '\r');
        if (!cr) {
            pending_.append(at, stop - at);
            break;
        }
        endLine(QByteArrayView(at, cr));
        at = cr + 1;
        if (at == stop)
            afterCr_ = true; // the LF that may come next belongs to this line end
        else if (*at == '\n')
            ++at;
    }
    if (endOfTextMark) {
        if (!pending_.isEmpty())
            endLine({});
        ended_ = true;
    }
    return !ended_;
}

void LineSplitter::finish()
{
    if (!ended_ && !pending_.isEmpty())
        endLine({});
    ended_ = true;
}

// Ends the line with `last`, its bytes in the present piece; a line begun in
// earlier pieces is put together first.
void LineSplitter::endLine(QByteArrayView last)
{
    if (pending_.isEmpty()) {
        line_(last);
        return;
    }
    pending_.append(last);
    line_(pending_);
    pending_.resize(0); // keeps its room for the next long line
}

} // namespace halloffame
