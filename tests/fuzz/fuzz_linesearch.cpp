// SPDX-License-Identifier: GPL-3.0-or-later
// The hall list's type-to-find over the file's bytes against the plain way:
// every line in the range decoded, its LFs drawn as blanks, and asked
// whether it begins with the letters typed, letter case aside.
// Input: the search's shape (how many letters, their case, whether the bytes
// are the whole file), the first and the end line, the letters in the code
// page, then the file's bytes.

#include "fuzzcheck.h"
#include "halloffame/cp1251.h"
#include "halloffame/linesearch.h"
#include "halloffame/resultstext.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>

using fuzz::require;

namespace {

FUZZ_REFERENCE qsizetype decodedSearch(const halloffame::ResultsLines& lines, const QString& prefix, qsizetype from,
                                       qsizetype to)
{
    if (prefix.isEmpty())
        return -1;
    for (qsizetype i = from; i < to; ++i) {
        if (halloffame::fromCp1251(lines.line(i)).replace(u'\n', u' ').startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past a few hundred bytes the lanes and their ends are tried already.
    FuzzedDataProvider input(data, std::min<size_t>(size, 400));
    const auto shape = input.ConsumeIntegral<uint8_t>();
    const qsizetype firstLine = input.ConsumeIntegral<uint8_t>();
    const qsizetype endLine = input.ConsumeIntegral<uint8_t>();
    const std::string letters = input.ConsumeBytesAsString(shape % 5);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const halloffame::ResultsLines lines(QByteArray(bytes.data(), qsizetype(bytes.size())), (shape & 0x80) != 0);

    QString prefix = halloffame::fromCp1251(QByteArrayView(letters.data(), qsizetype(letters.size())));
    if (shape & 0x10)
        prefix = prefix.toUpper();
    else if (shape & 0x20)
        prefix = prefix.toLower();
    const qsizetype to = std::min(endLine, lines.count());
    const qsizetype from = std::min(firstLine, to);
    require(halloffame::findLineStart(lines, prefix, from, to) == decodedSearch(lines, prefix, from, to),
            "the line the decoded lines give");
    return 0;
}
