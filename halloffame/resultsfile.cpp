// SPDX-License-Identifier: GPL-3.0-or-later
#include "halloffame/resultsfile.h"

#include "halloffame/cp1251.h"
#include "halloffame/resultsfileio.h"
#include "halloffame/resultstext.h"

#include <QByteArrayView>
#include <algorithm>

namespace halloffame {

namespace {

// Cuts the file at the first byte 26 of its last bytes, so the new line takes its place.
void cutAtEndOfText(const ResultsFile& file)
{
    const qint64 size = file.size();
    const qint64 from = std::max<qint64>(0, size - cutWindow);
    char tail[cutWindow];
    const qsizetype n = file.readAt(tail, size - from, from);
    const qsizetype kept = keptOfTail(QByteArrayView(tail, n));
    if (kept < n)
        file.truncate(from + kept);
}

} // namespace

QString recordLine(const QString& name, qint32 score, qint32 years)
{
    QString shown = name.isEmpty() ? QStringLiteral("Неизвестный") : name;
    for (QChar& c : shown) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    }
    // One pass of arg(), so a "%1" in the name stays as typed.
    return QStringLiteral("%1 - %2 очков за %3 лет").arg(shown, QString::number(score), QString::number(years));
}

void appendRecord(const QString& path, const QString& line)
{
    ResultsFile file = ResultsFile::openForAppending(path);
    file.lock();
    cutAtEndOfText(file);
    file.writeAll(toCp1251(line) + "\r\n");
    file.sync();
    file.close();
}

bool readRecords(const QString& path, const std::function<void(int, const QString&)>& place)
{
    std::optional<ResultsFile> file = ResultsFile::openForReading(path);
    if (!file)
        return false;
    int i = 0;
    LineSplitter lines([&](QByteArrayView line) { place(i++, fromCp1251(line)); });
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qsizetype n = file->read(block.data(), block.size());
        if (n == 0) {
            lines.finish();
            break;
        }
        if (!lines.feed(QByteArrayView(block.constData(), n)))
            break;
    }
    file->close();
    return true;
}

} // namespace halloffame
