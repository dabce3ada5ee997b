// SPDX-License-Identifier: GPL-3.0-or-later
// The results file's lines in memory, at full speed, against a reading of the
// rules written out again here: where a recording cuts the file, and how the
// file splits into lines whatever pieces it is read in.
// Input: the file's bytes, then three places where it is cut into pieces.

#include "fuzzcheck.h"
#include "halloffame/resultstext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>

using fuzz::require;

namespace {

// The rules read straight: the text is everything before the first byte 26;
// a line runs to a CR, which takes one LF after it along; a rest without a CR
// is a last line.
class LinesByTheRules {
public:
    FUZZ_REFERENCE explicit LinesByTheRules(QByteArrayView bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size())
    {
        if (const void* eot = std::memchr(at_, '\x1A', size_t(bytes.size())))
            end_ = static_cast<const char*>(eot);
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
    const char* at_;
    const char* end_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer inputs try nothing the first bytes do not (the cut looks at 128
    // bytes) and would only slow the run down.
    FuzzedDataProvider input(data, std::min<size_t>(size, 200));
    std::array<qsizetype, 3> places{};
    for (qsizetype& place : places)
        place = input.ConsumeIntegral<uint8_t>();
    // The provider takes the places from the end; the rest are the bytes.
    const QByteArrayView bytes(data, qsizetype(input.remaining_bytes()));
    for (qsizetype& place : places)
        place = std::min(place, bytes.size());
    std::sort(places.begin(), places.end());

    // The cut: the first byte 26 among the last 128 bytes.
    const qsizetype from = std::max<qsizetype>(0, bytes.size() - halloffame::cutWindow);
    const qsizetype mark = bytes.indexOf('\x1A', from);
    require(from + halloffame::keptOfTail(bytes.sliced(from)) == (mark < 0 ? bytes.size() : mark),
            "cut at the first byte 26 of the last 128 bytes");

    // The lines, whatever pieces the file comes in.
    LinesByTheRules expected(bytes);
    halloffame::LineSplitter splitter(
        [&](QByteArrayView line) { require(expected.nextIs(line), "lines as the rules read them"); });
    // Pieces after the end of the text are fed too: they must change nothing.
    qsizetype at = 0;
    for (const qsizetype place : places) {
        splitter.feed(bytes.sliced(at, place - at));
        at = place;
    }
    splitter.feed(bytes.sliced(at));
    splitter.finish();
    require(expected.atEnd(), "as many lines as the rules read");
    return 0;
}
