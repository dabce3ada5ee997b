// SPDX-License-Identifier: GPL-3.0-or-later
// The results file's lines in memory, at full speed, against a reading of the
// rules written out again here: where a recording cuts the file, and how the
// file splits into lines, whole or read only up to a failure.
// Input: the file's bytes, then the place where a reading fails.

#include "fuzzcheck.h"
#include "halloffame/resultstext.h"

#include <algorithm>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>

using fuzz::require;

namespace {

// The rules read straight: the text is everything before the first byte 26;
// a line runs to a CR, which takes one LF after it along; a rest without a CR
// is a last line, unless the bytes stop short of the whole file and its text.
class LinesByTheRules {
public:
    FUZZ_REFERENCE LinesByTheRules(QByteArrayView bytes, bool wholeFile)
        : at_(bytes.data()), end_(bytes.data() + bytes.size())
    {
        if (const void* eot = std::memchr(at_, '\x1A', size_t(bytes.size())))
            end_ = static_cast<const char*>(eot);
        else if (!wholeFile)
            end_ = lastCrBefore(end_); // only the lines ended by their CR
    }
    bool atEnd() const { return at_ == end_; }
    FUZZ_REFERENCE QByteArrayView next()
    {
        const void* found = std::memchr(at_, '\r', size_t(end_ - at_));
        const char* const cr = found ? static_cast<const char*>(found) : end_;
        const QByteArrayView line(at_, cr);
        at_ = cr == end_ ? end_ : cr + 1;
        if (at_ != end_ && *at_ == '\n')
            ++at_;
        return line;
    }

    // Whether `line` is the next line; compared by hand, as a memcmp would be
    // recorded by the fuzzer each time.
    FUZZ_REFERENCE bool nextIs(QByteArrayView line)
    {
        if (atEnd())
            return false;
        const QByteArrayView expected = next();
        if (expected.size() != line.size())
            return false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (expected.data()[i] != line.data()[i])
                return false;
        }
        return true;
    }

private:
    // Just after the last CR before `end`, or the start.
    FUZZ_REFERENCE const char* lastCrBefore(const char* end) const
    {
        while (end != at_ && end[-1] != '\r')
            --end;
        return end;
    }

    const char* at_;
    const char* end_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer inputs try nothing the first bytes do not (the cut looks at 128
    // bytes) and would only slow the run down.
    FuzzedDataProvider input(data, std::min<size_t>(size, 200));
    qsizetype failure = input.ConsumeIntegral<uint8_t>();
    // The provider takes the place from the end; the rest are the bytes.
    const QByteArrayView bytes(data, qsizetype(input.remaining_bytes()));
    failure = std::min(failure, bytes.size());

    // The cut: the first byte 26 among the last 128 bytes.
    const qsizetype from = std::max<qsizetype>(0, bytes.size() - halloffame::cutWindow);
    const qsizetype mark = bytes.indexOf('\x1A', from);
    require(from + halloffame::keptOfTail(bytes.sliced(from)) == (mark < 0 ? bytes.size() : mark),
            "cut at the first byte 26 of the last 128 bytes");

    // The lines of the whole file, then of its bytes up to a failed read.
    for (const bool whole : {true, false}) {
        const QByteArrayView read = whole ? bytes : bytes.first(failure);
        const halloffame::ResultsLines lines{read.toByteArray(), whole};
        require(lines.complete(), "room for every line");
        LinesByTheRules expected(read, whole);
        for (qsizetype i = 0; i < lines.count(); ++i)
            require(expected.nextIs(lines.line(i)), "lines as the rules read them");
        require(expected.atEnd(), "as many lines as the rules read");
    }
    return 0;
}
