// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windowsystem.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <clocale>
#include <langinfo.h>
#include <string>
#include <strings.h>
#endif

namespace platform {

namespace {

bool isSet(const QProcessEnvironment& environment, const char* name)
{
    // A variable set to an empty text counts as not set.
    return !environment.value(QString::fromLatin1(name)).isEmpty();
}

} // namespace

QByteArray preferredPlatform(const QProcessEnvironment& environment)
{
    const bool waylandSession = isSet(environment, "WAYLAND_DISPLAY")
                                || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    // With WAYLAND_DISPLAY "wayland-0" and DISPLAY ":0" the list below is returned; without
    // DISPLAY the result is empty.
    if (isSet(environment, "QT_QPA_PLATFORM") || !waylandSession || !isSet(environment, "DISPLAY"))
        return {};
    // Qt tries the names in order, so Wayland serves only if xcb fails to start.
    return QByteArrayLiteral("xcb;wayland");
}

void preferFramedWindows()
{
    const QByteArray platform = preferredPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void useUtf8Characters()
{
#ifndef Q_OS_WIN
    // This answers for the LC_CTYPE now in force, so the locale must have been set from the
    // environment before.
    const char* codeset = nl_langinfo(CODESET);
    if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0)
        return;
    // "ru_RU.KOI8-R@variant" becomes "ru_RU.UTF-8".
    std::string current = std::setlocale(LC_CTYPE, nullptr);
    // Without "." or "@" the search gives npos and the whole name stays: "C" becomes "C.UTF-8".
    current = current.substr(0, current.find_first_of(".@"));
    // A refused setlocale returns null and changes nothing, so the fallback starts from the old
    // locale.
    if (std::setlocale(LC_CTYPE, (current + ".UTF-8").c_str()) == nullptr)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

} // namespace platform
