// SPDX-License-Identifier: GPL-3.0-or-later
// The results file's steps that are made of other steps, the same on every
// system: the open for appending, the write, the cut and the put-back.
#include "halloffame/resultsfileio.h"

#include <utility>

namespace halloffame {

Q_LOGGING_CATEGORY(lcHallOfFame, "tavelira.halloffame", QtWarningMsg)

ResultsFile ResultsFile::openForAppending(const QString& path)
{
    // Twice at most: a file another recorder creates between the two opens is appended to.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (std::optional<ResultsFile> existing = openExisting(path))
            return std::move(*existing);
        // Only a new file: a link that leads nowhere is never followed to make its target.
        if (std::optional<ResultsFile> created = createNew(path))
            return std::move(*created);
    }
    // Still nothing to open, yet a name in the way.
    failOnLinkToNowhere(path);
}

void ResultsFile::fail(const char* step) const
{
    fail(step, path_);
}

void ResultsFile::writeAll(const QByteArray& bytes) const
{
    if (!append(bytes))
        fail("writing the line");
}

void ResultsFile::truncate(qint64 size) const
{
    if (!cutAt(size))
        fail("cutting at the byte 26");
}

void ResultsFile::restore(qint64 size, QByteArrayView cutOff) const
{
    if (!cutAt(size) || !append(cutOff))
        qCInfo(lcHallOfFame).noquote().nospace() << "putting back " << path_ << " failed: " << lastErrorText();
}

} // namespace halloffame
