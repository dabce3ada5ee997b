// SPDX-License-Identifier: GPL-3.0-or-later
// The key guard on Windows' own key messages: a key-down message says whether
// its key was already down, and a key held presses a button once, while a key
// pressed afresh after a release lost on the way (which leaves Qt's record of
// the keys down stale, so that Qt marks the press a repeat) still counts.

#include "widgets/clickguard.h"
#include "windowsplatform.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <windows.h>

namespace {

// "First" has the focus; "Second" is where a new box's button would take it.
struct Screen : QWidget {
    Screen()
    {
        auto* layout = new QVBoxLayout(this);
        for (QPushButton* b : {first, second}) {
            b->setAutoDefault(true); // Enter clicks it, as Enter clicks the game's focused button
            layout->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, b] { ++clicks[b->text()]; });
        }
    }
    QPushButton* first = new QPushButton(QStringLiteral("First"), this);
    QPushButton* second = new QPushButton(QStringLiteral("Second"), this);
    QHash<QString, int> clicks;
};

// A key message as the keyboard sends it, with the key's scan code and
// whether it was down before; handed to the window's queue and taken from it.
void post(QWidget& window, UINT message, WPARAM key, bool wasDown)
{
    const LPARAM scanCode = ::MapVirtualKeyW(UINT(key), MAPVK_VK_TO_VSC);
    LPARAM bits = 1 | (scanCode << 16) | (LPARAM(wasDown) << 30);
    if (message == WM_KEYUP)
        bits |= LPARAM(1) << 31;
    QVERIFY(::PostMessageW(reinterpret_cast<HWND>(window.winId()), message, key, bits));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class KeyMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::ClickGuard::install(); }
    void keyHeld_data();
    void keyHeld();
    void pressAfterALostRelease_data();
    void pressAfterALostRelease();
};

void KeyMessagesTest::keyHeld_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << VK_RETURN;
    QTest::newRow("Space") << VK_SPACE;
}

void KeyMessagesTest::keyHeld()
{
    QFETCH(int, key);
    Screen screen;
    screen.show(); // the messages go to its window, active or not
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.first->setFocus();
    post(screen, WM_KEYDOWN, key, false);
    for (int i = 0; i < 5; ++i)
        post(screen, WM_KEYDOWN, key, true);
    post(screen, WM_KEYUP, key, true);
    QCOMPARE(screen.clicks.value(QStringLiteral("First")), 1);
}

void KeyMessagesTest::pressAfterALostRelease_data()
{
    keyHeld_data();
}

void KeyMessagesTest::pressAfterALostRelease()
{
    QFETCH(int, key);
    Screen screen;
    screen.show(); // the messages go to its window, active or not
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.first->setFocus();
    post(screen, WM_KEYDOWN, key, false);
    if (key == VK_SPACE) // Space clicks as it is let go; the release is lost after it
        screen.first->click();
    screen.second->setFocus(); // no key-up message came
    post(screen, WM_KEYDOWN, key, false);
    post(screen, WM_KEYUP, key, true);
    QCOMPARE(screen.clicks.value(QStringLiteral("Second")), 1);
}

WINDOWS_PLATFORM_TEST_MAIN(KeyMessagesTest)
#include "tst_keymessages_win.moc"
