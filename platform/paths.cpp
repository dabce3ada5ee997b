// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

// Finds the spelling on disk of a path written with backslashes and in whatever case, one part at
// a time from the root or the working directory. Each part is looked up in the directory resolved
// so far.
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
        // An exact match wins; a part that matches nothing in any case keeps its spelling, so a
        // missing file still gets a path.
        if (part != u"." && part != u".." && !QFileInfo::exists(QDir(dir).filePath(part))) {
            const QStringList entries = QDir(dir).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    break;
                }
            }
        }
        if (!resolved.isEmpty() && !resolved.endsWith(u'/'))
            resolved += u'/';
        resolved += name;
    }
    return resolved;
}

} // namespace platform
