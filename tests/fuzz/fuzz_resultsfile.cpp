// SPDX-License-Identifier: GPL-3.0-or-later
// Records one reign into a real results file of any content and checks what
// the recording left: the old text up to the cut, then the new line, readable
// back. The system calls are what this tries; the text rules alone are
// fuzzed in memory, at far greater speed, by fuzz_resultslines and
// fuzz_cp1251.
// Input: a name (UTF-16, so lone surrogates and control characters come too),
// then the old file's bytes; the score and the reign length from the end.

#include "fuzzcheck.h"
#include "halloffame/cp1251.h"
#include "halloffame/resultsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>

using fuzz::require;

namespace {

// Where the next recording cuts the file: its first byte 26 within the last 128 bytes.
qsizetype cutPoint(const QByteArray& old)
{
    const qsizetype from = std::max<qsizetype>(0, old.size() - 128);
    const qsizetype mark = old.indexOf('\x1A', from);
    return mark < 0 ? old.size() : mark;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rez.txt"));

    FuzzedDataProvider input(data, size);
    const qint32 score = input.ConsumeIntegral<qint32>();
    const qint32 years = input.ConsumeIntegral<qint32>();
    const std::string nameUnits = input.ConsumeRandomLengthString();
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(nameUnits.data()),
                                            qsizetype(nameUnits.size() / 2));
    const std::vector<uint8_t> oldBytes = input.ConsumeRemainingBytes<uint8_t>();
    const QByteArray old(reinterpret_cast<const char*>(oldBytes.data()), qsizetype(oldBytes.size()));

    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(old) == old.size(), "seed file");
    file.close();

    const QString line = halloffame::recordLine(name, score, years);
    halloffame::appendRecord(path, line);

    const QByteArray encoded = halloffame::toCp1251(line);
    require(!encoded.contains('\r') && !encoded.contains('\n') && !encoded.contains('\x1A'),
            "the record holds no line end and no byte 26");

    require(file.open(QIODevice::ReadOnly), "reopen");
    const QByteArray now = file.readAll();
    file.close();
    const qsizetype cut = cutPoint(old);
    require(now.size() == cut + encoded.size() + 2, "size after recording");
    require(now.first(cut) == old.first(cut), "old bytes before the cut kept");
    require(now.sliced(cut) == encoded + "\r\n", "new line last");

    qsizetype count = 0;
    QString last;
    require(halloffame::readRecords(
                path,
                [&](const halloffame::ResultsLines& read) {
        count = read.count();
        if (count > 0)
            last = halloffame::fromCp1251(read.line(count - 1));
                }),
            "file found");
    if (!old.first(cut).contains('\x1A'))
        require(count > 0 && last.endsWith(halloffame::fromCp1251(encoded)), "last line ends with the record");
    return 0;
}
