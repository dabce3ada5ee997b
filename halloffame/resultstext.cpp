// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultstext.h"

#include "halloffame/roomthatfits.h"

#include <algorithm>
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

ResultsLines::ResultsLines(QByteArray bytes, bool wholeFile) : bytes_(std::move(bytes))
{
    const char* const text = bytes_.constData();
    const char* const mark = find(text, text + bytes_.size(), endOfText);
    const char* const end = mark ? mark : text + bytes_.size();
    const bool textWhole = wholeFile || mark; // a byte 26 ends the text wherever the bytes stop
    // Each line but a last one ends at a CR: room for as many, asked for once,
    // so that millions of lines never take twice their room while growing.
    const size_t room = size_t(reserveWhatFits(begins_, std::count(text, end, '\r') + 2));
    const char* at = text;
    while (at != end) {
        if (begins_.size() == room) {
            complete_ = false;
            break;
        }
        const char* const cr = find(at, end, '\r');
        if (!cr) {
            if (textWhole)
                begins_.push_back(end - text);
            break;
        }
        at = cr + 1;
        if (at != end && *at == '\n')
            ++at;
        begins_.push_back(at - text);
    }
}

// A line holds no CR, so its end is told from the bytes before the next one's begin.
QByteArrayView ResultsLines::line(qsizetype i) const
{
    const char* const begin = bytes_.constData() + begins_[size_t(i)];
    const char* end = bytes_.constData() + begins_[size_t(i) + 1];
    if (end != begin && end[-1] == '\r')
        --end;
    else if (end - begin >= 2 && end[-1] == '\n' && end[-2] == '\r')
        end -= 2;
    return QByteArrayView(begin, end);
}

qsizetype ResultsLines::lineAt(qint64 offset) const
{
    return qsizetype(std::upper_bound(begins_.begin(), begins_.end(), offset) - begins_.begin()) - 1;
}

} // namespace halloffame
