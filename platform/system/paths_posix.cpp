// SPDX-License-Identifier: GPL-3.0-or-later
// Case-blind lookup of Windows-style paths, with each folder's listing kept
// until the folder changes. A folder changes its modification time with
// every name added, removed or renamed in it; a listing taken within a few
// seconds of that time may have missed a change in the same tick of the
// file system's clock, so it is not kept.
#include "system/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>

#include <ctime>
#include <optional>

namespace platform {
namespace {

// What tells one state of a folder from another.
struct FolderState {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FolderState& o) const
    {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
};

struct Listing {
    FolderState state;
    QHash<QString, QString> byFoldedName; // the first entry in name order for each case-folded name
};

// Seconds between a folder's last change and a listing that can be kept:
// more than the coarsest clock of a file system in use (FAT's two seconds).
constexpr time_t racySeconds = 3;
// Folders whose listings are kept; the game looks into seven.
constexpr qsizetype keptFolders = 16;

std::optional<FolderState> stateOf(const QString& dir)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderState{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

Listing list(const QString& dir, const FolderState& state)
{
    // One entry at a time: a sorted listing of a large folder holds every entry's file information at once.
    Listing listing{state, {}};
    QDirIterator entries(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString entry = entries.fileName();
        QString& kept = listing.byFoldedName[entry.toCaseFolded()];
        // Of names alike but for case, the first in name order, as the sorted listing gave it.
        if (kept.isEmpty() || entry.compare(kept) < 0)
            kept = entry;
    }
    return listing;
}

// The entry of `dir` whose name equals `part` ignoring case, or empty.
QString matchIn(const QString& dir, const QString& part)
{
    static QMutex mutex;
    static QHash<QString, Listing> listings; // by the folder's path as looked up
    const std::optional<FolderState> state = stateOf(dir);
    if (!state)
        return {};
    const QMutexLocker lock(&mutex);
    auto kept = listings.find(dir);
    if (kept == listings.end() || !(kept->state == *state)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        Listing fresh = list(dir, *state);
        if (now.tv_sec - state->modified.tv_sec <= racySeconds) {
            listings.remove(dir);
            return fresh.byFoldedName.value(part.toCaseFolded());
        }
        if (listings.size() >= keptFolders && kept == listings.end())
            listings.clear();
        kept = listings.insert(dir, std::move(fresh));
    }
    return kept->byFoldedName.value(part.toCaseFolded());
}

} // namespace

QString resolvePath(const QString& windowsPath)
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);

    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString dir = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        QString name = part;
        if (part != u"." && part != u".." && !QFileInfo::exists(QDir(dir).filePath(part))) {
            const QString match = matchIn(dir, part);
            if (!match.isEmpty())
                name = match;
        }
        if (!resolved.isEmpty() && !resolved.endsWith(u'/'))
            resolved += u'/';
        resolved += name;
    }
    return resolved;
}

} // namespace platform
