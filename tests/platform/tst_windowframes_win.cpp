// SPDX-License-Identifier: GPL-3.0-or-later
// The frames Windows gives the window of one size and the boxes, on its own
// platform: those of windows that cannot grow, with no sizing border and no
// maximize box, so that neither the frame's edge nor a double click on the
// title bar changes their size.

#include "desktop/fixedwindow.h"
#include "modalbox.h"
#include "widgets/dialogs.h"
#include "windowsplatform.h"

#include <QDialog>
#include <QWidget>
#include <windows.h>

namespace {

HWND handleOf(QWidget& w)
{
    return reinterpret_cast<HWND>(w.winId());
}

// What the frame says and does, as the system's own messages ask it.
struct Frame {
    LONG_PTR style = 0;
    LRESULT cornerHit = HTNOWHERE; // what the bottom right corner of the frame is
    QSize afterDoubleClick;        // the size once the title bar is double-clicked
};

Frame frameOf(QWidget& w)
{
    Frame frame;
    const HWND hwnd = handleOf(w);
    frame.style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    frame.cornerHit = ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(outer.right - 1, outer.bottom - 1));
    ::SendMessageW(hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(outer.left + 40, outer.top + 5));
    QCoreApplication::processEvents();
    frame.afterDoubleClick = w.size();
    return frame;
}

void verifyCannotGrow(const Frame& frame, QSize size)
{
    QCOMPARE(frame.style & WS_THICKFRAME, 0);
    QCOMPARE(frame.style & WS_MAXIMIZEBOX, 0);
    QCOMPARE(frame.style & WS_CAPTION, LONG_PTR(WS_CAPTION));
    for (LRESULT sizing : {HTBOTTOMRIGHT, HTRIGHT, HTBOTTOM})
        QVERIFY(frame.cornerHit != sizing);
    QCOMPARE(frame.afterDoubleClick, size);
}

} // namespace

class WindowFramesTest : public QObject {
    Q_OBJECT
private slots:
    void windowOfOneSize();
    void box();
};

void WindowFramesTest::windowOfOneSize()
{
    QWidget window;
    platform::fixWindowSize(window, 598, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Frame frame = frameOf(window);
    verifyCannotGrow(frame, QSize(598, 400));
    QVERIFY(frame.style & WS_MINIMIZEBOX);
    QVERIFY(frame.style & WS_SYSMENU);
}

void WindowFramesTest::box()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Frame frame;
    QSize size;
    whenBoxShown([&](QDialog* shown) {
        size = shown->size();
        frame = frameOf(*shown);
        shown->reject();
    });
    platform::showWarning(QStringLiteral("!"));
    verifyCannotGrow(frame, size);
    QCOMPARE(frame.style & WS_MINIMIZEBOX, 0);
}

WINDOWS_PLATFORM_TEST_MAIN(WindowFramesTest)
#include "tst_windowframes_win.moc"
