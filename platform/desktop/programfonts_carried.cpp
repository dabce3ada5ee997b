// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and the browser: the program carries its faces in the "fonts"
// folder beside it, as the system has none of them.
#include "desktop/programfonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace platform {

const QStringList& programFontFamilies()
{
    static const QStringList families = [] {
        QStringList found;
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
            const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!found.contains(family))
                    found << family;
        }
        return found;
    }();
    return families;
}

} // namespace platform
