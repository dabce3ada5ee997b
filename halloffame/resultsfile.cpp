// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultsfile.h"

#include "halloffame/cp1251.h"
#include "halloffame/resultsfileio.h"
#include "halloffame/resultstext.h"
#include "halloffame/roomthatfits.h"
#include "system/errors.h"

#include <QByteArrayView>
#include <algorithm>
#include <new>
#include <utility>

namespace halloffame {

namespace {

// Cuts the file at the first byte 26 of its last bytes, so the new line takes
// its place. Returns the size left and the bytes cut off.
std::pair<qint64, QByteArray> cutAtEndOfText(const ResultsFile& file)
{
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - cutWindow);
    char tail[cutWindow];
    const qsizetype n = file.readAt(tail, size - from, from);
    const qsizetype kept = keptOfTail(QByteArrayView(tail, n));
    if (kept < n)
        file.truncate(from + kept);
    return {from + kept, QByteArray(tail + kept, n - kept)};
}

} // namespace

QString recordLine(const QString& name, qint32 score, qint32 years)
{
    QString shown = name.isEmpty() ? QStringLiteral("Неизвестный") : name;
    for (QChar& c : shown) {
        if (c == u'\r' || c == u'\n' || c == QLatin1Char(endOfText) || c.isNull())
            c = u' ';
    }
    // One pass of arg(), so a "%1" in the name stays as typed.
    return QStringLiteral("%1 - %2 очков за %3 лет").arg(shown, QString::number(score), QString::number(years));
}

void appendRecord(const QString& path, const QString& line)
{
    ResultsFile file = ResultsFile::openForAppending(path);
    file.lock();
    const auto [kept, cutOff] = cutAtEndOfText(file);
    // One write of the whole line, so that a kill finds the shortest moment
    // to strike in; a write that fails is taken back while the file is still locked.
    try {
        file.writeAll(toCp1251(line) + "\r\n");
        file.sync();
    } catch (const platform::EInOutError&) {
        file.restore(kept, cutOff);
        throw;
    }
    file.close();
}

bool readRecords(const QString& path, const std::function<void(ResultsLines)>& place)
{
    std::optional<ResultsFile> file = ResultsFile::openForReading(path);
    if (!file)
        return false;
    QByteArray bytes;
    qsizetype read = 0;
    bool fits = true;
    try {
        constexpr qsizetype block = 64 * 1024;
        // One byte more than the file holds, to meet its end without growing;
        // where memory runs short, as much of the file as it has room for.
        const qsizetype size = qsizetype(file->size());
        const bool roomForAll = reserveWhatFits(bytes, size + 1) > size;
        // Up to the end of the file or of its text, whichever comes first.
        for (;;) {
            // A file still growing is given more room; one larger than memory ends here.
            if (read == bytes.capacity()
                && (!roomForAll || reserveWhatFits(bytes, read + std::max(block, read / 2)) == read)) {
                fits = false;
                break;
            }
            const qsizetype room = std::min(block, bytes.capacity() - read);
            bytes.resize(read + room);
            const qsizetype n = file->read(bytes.data() + read, room);
            bytes.resize(read + n);
            const bool textEnded = QByteArrayView(bytes).sliced(read).contains(endOfText);
            read += n;
            if (n == 0 || textEnded)
                break;
        }
    } catch (const platform::EInOutError&) {
        bytes.resize(read);
        place(ResultsLines(std::move(bytes), false)); // the lines read whole before the failure
        throw;
    }
    ResultsLines lines(std::move(bytes), fits);
    const bool listedWhole = fits && lines.complete();
    place(std::move(lines));
    if (!listedWhole)
        throw std::bad_alloc();
    file->close();
    return true;
}

} // namespace halloffame
