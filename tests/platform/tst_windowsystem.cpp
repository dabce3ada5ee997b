// SPDX-License-Identifier: GPL-3.0-or-later
// The platform the game asks Qt for, from the desktop's environment: X11
// through XWayland on a Wayland desktop that has it, never over the player's
// own choice, and Qt's choice everywhere else.

#include "desktop/windowsystem.h"

#include <QtTest>

// Checks the platform choice row by row: the data function lists environments with the answer
// expected, and QtTest runs the test function once for each row. Every row builds its own
// environment object and passes it in, so the process's own variables are left unchanged.
class WindowSystemTest : public QObject {
    Q_OBJECT
private slots:
    void preferredPlatform_data();
    void preferredPlatform();
};

// Each environment as "NAME=value" entries; a name left out is unset.
void WindowSystemTest::preferredPlatform_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("platform");
    // Qt tries a semicolon-separated list from left to right, so Wayland remains the fallback when
    // xcb cannot start.
    const QByteArray xwayland = "xcb;wayland";
    QTest::newRow("wayland desktop with XWayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << xwayland;
    QTest::newRow("compositor without a session type")
        << QStringList{"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:1"} << xwayland;
    QTest::newRow("wayland session, socket left to its default")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << xwayland;
    // An empty answer means no request, which leaves the choice to Qt.
    QTest::newRow("wayland desktop without XWayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0"} << QByteArray();
    QTest::newRow("empty DISPLAY is no X server")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << QByteArray();
    QTest::newRow("player asks for wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << QByteArray();
    QTest::newRow("player asks for xcb") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0",
                                                        "QT_QPA_PLATFORM=xcb"}
                                         << QByteArray();
    // Differs from the two rows above only in the empty value, so testing merely whether the
    // variable is set would fail here.
    QTest::newRow("empty QT_QPA_PLATFORM names nothing")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="} << xwayland;
    QTest::newRow("x11 desktop") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << QByteArray();
    QTest::newRow("empty WAYLAND_DISPLAY on x11")
        << QStringList{"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=", "DISPLAY=:0"} << QByteArray();
    QTest::newRow("text console") << QStringList{"XDG_SESSION_TYPE=tty"} << QByteArray();
    QTest::newRow("nothing") << QStringList{} << QByteArray();
}

void WindowSystemTest::preferredPlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, platform);
    QProcessEnvironment given;
    for (const QString& entry : environment) {
        // Splits at the first equals sign: "DISPLAY=:0" gives the name DISPLAY and the value ":0",
        // while "DISPLAY=" inserts an empty value, which is distinct from a name left out.
        const qsizetype equals = entry.indexOf(u'=');
        given.insert(entry.left(equals), entry.mid(equals + 1));
    }
    QCOMPARE(platform::preferredPlatform(given), platform);
}

// Runs under a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(WindowSystemTest)
#include "tst_windowsystem.moc"
