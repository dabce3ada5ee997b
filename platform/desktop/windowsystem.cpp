// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/windowsystem.h"

#include <QtGlobal>

namespace platform {

namespace {

bool isSet(const QProcessEnvironment& environment, const char* name)
{
    return !environment.value(QString::fromLatin1(name)).isEmpty();
}

} // namespace

QByteArray preferredPlatform(const QProcessEnvironment& environment)
{
    const bool waylandSession = isSet(environment, "WAYLAND_DISPLAY")
                                || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == u"wayland";
    if (isSet(environment, "QT_QPA_PLATFORM") || !waylandSession || !isSet(environment, "DISPLAY"))
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

void preferFramedWindows()
{
    const QByteArray platform = preferredPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
