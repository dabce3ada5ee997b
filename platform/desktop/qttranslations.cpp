// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qttranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace platform {

bool loadQtTranslations(const QLocale& locale)
{
    // The C locale and English need no file: Qt's own texts are already English.
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return false;
    // The application is the parent, so it deletes the translator at its end; until the release
    // below, a failed load frees it at once.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // A right-to-left language would otherwise mirror every window.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // installTranslator does not take ownership, so the parent set above keeps the released
    // pointer from leaking.
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace platform
