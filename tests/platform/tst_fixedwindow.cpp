// SPDX-License-Identifier: GPL-3.0-or-later
// A window of one size: it cannot be resized, and where window managers would
// otherwise offer a maximize that stretches it, its title bar has none, while
// minimize and close stay. (The frame Windows gives it: tst_windowframes_win.)

#include "desktop/fixedwindow.h"

#include <QWidget>
#include <QtTest>

class FixedWindowTest : public QObject {
    Q_OBJECT
private slots:
    void titleBarAndSize();
};

void FixedWindowTest::titleBarAndSize()
{
    QWidget window;
    platform::fixWindowSize(window, 598, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(598, 400));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::CustomizeWindowHint); // else Qt adds its default buttons
    QCOMPARE(flags & Qt::WindowMaximizeButtonHint, Qt::WindowFlags());
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint); // Windows' frame without a sizing border
}

QTEST_MAIN(FixedWindowTest)
#include "tst_fixedwindow.moc"
