// SPDX-License-Identifier: GPL-3.0-or-later
// The double-click guard on a window of buttons, clicked through the system's
// own mouse path with chosen times, and keys held down: a double click must
// not press a button that its first press brought up, a held Enter or Space
// presses a button once and no more, and nothing else may change.

#include "keys.h"
#include "widgets/clickguard.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// "Show" hides itself and brings up "Appeared" in its place, with the focus,
// and "Elsewhere" far from it; "Stays" stays where it is. Enter clicks the
// focused button.
class Screen : public QWidget {
public:
    Screen()
    {
        resize(400, 200);
        opener->setGeometry(10, 10, 100, 30);
        appeared->setGeometry(10, 10, 100, 30);
        elsewhere->setGeometry(250, 10, 100, 30);
        stays->setGeometry(10, 100, 100, 30);
        appeared->hide();
        elsewhere->hide();
        connect(opener, &QPushButton::clicked, this, [this] {
            opener->hide();
            appeared->show();
            elsewhere->show();
            appeared->setFocus();
        });
        for (QPushButton* b : {opener, appeared, elsewhere, stays})
            b->setAutoDefault(true);
        for (QPushButton* b : {appeared, elsewhere, stays})
            connect(b, &QPushButton::clicked, this, [this, b] { ++clicks[b->text()]; });
    }
    QPushButton* opener = new QPushButton(QStringLiteral("Show"), this);
    QPushButton* appeared = new QPushButton(QStringLiteral("Appeared"), this);
    QPushButton* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), this);
    QPushButton* stays = new QPushButton(QStringLiteral("Stays"), this);
    QHash<QString, int> clicks;
};

} // namespace

class ClickGuardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::ClickGuard::install(); }
    void secondClick_data();
    void secondClick();
    void keyboardUntouched();
    void keyHeld_data();
    void keyHeld();
    void enterHeldInABox_data();
    void enterHeldInABox();
    void quickPressesCount_data();
    void quickPressesCount();
    void keysWithoutTime();

private:
    // A press and a release at a point of the window, stamped `at` ms after
    // this test's start; each test starts well after the one before.
    void click(QWidget& window, QPoint point, int at);
    int start_ = 0;
};

void ClickGuardTest::click(QWidget& window, QPoint point, int at)
{
    QWindow* w = window.windowHandle();
    const QPointF global = w->mapToGlobal(point);
    qt_handleMouseEvent(w, point, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier,
                        start_ + at);
    qt_handleMouseEvent(w, point, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier,
                        start_ + at + 20);
    QCoreApplication::processEvents();
}

void ClickGuardTest::secondClick_data()
{
    QTest::addColumn<QString>("first");  // the button clicked first
    QTest::addColumn<QString>("second"); // the one under the second click
    QTest::addColumn<int>("gap");        // ms between the two presses
    QTest::addColumn<int>("expected");   // clicks "second" gets

    const int slow = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    QTest::newRow("double click onto a button it brought up") << "Show"
                                                              << "Appeared" << 100 << 0;
    QTest::newRow("slower than a double click") << "Show"
                                                << "Appeared" << slow << 1;
    QTest::newRow("quick click at another place") << "Show"
                                                  << "Elsewhere" << 60 << 1;
    QTest::newRow("double click on a button that stays") << "Stays"
                                                         << "Stays" << 100 << 2;
}

void ClickGuardTest::secondClick()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, gap);
    QFETCH(int, expected);

    start_ += 100000;
    Screen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    auto centre = [&](const QString& name) {
        for (QPushButton* b : screen.findChildren<QPushButton*>())
            if (b->text() == name)
                return b->geometry().center();
        return QPoint();
    };
    click(screen, centre(first), 0);
    click(screen, centre(second), gap);
    QCOMPARE(screen.clicks.value(second), expected);
    // The guard drops one press only: the next click counts.
    click(screen, centre(second), gap + 2000);
    QCOMPARE(screen.clicks.value(second), expected + 1);
}

void ClickGuardTest::keyboardUntouched()
{
    start_ += 100000;
    Screen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    click(screen, screen.opener->geometry().center(), 0);
    screen.appeared->setFocus();
    QTest::keyClick(screen.appeared, Qt::Key_Space);
    QCOMPARE(screen.clicks.value(QStringLiteral("Appeared")), 1);
}

void ClickGuardTest::keyHeld_data()
{
    QTest::addColumn<QString>("first"); // the button the key is held on
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("marked");     // the repeats marked as such
    QTest::addColumn<QString>("focused"); // where the focus is once the key is up
    QTest::addColumn<int>("repeated");    // clicks on the focused button meanwhile
    QTest::newRow("Enter onto a button it brought up") << "Show" << Qt::Key_Return << true << "Appeared" << 0;
    QTest::newRow("Enter, repeats unmarked") << "Show" << Qt::Key_Return << false << "Appeared" << 0;
    QTest::newRow("Space onto a button it brought up") << "Show" << Qt::Key_Space << true << "Appeared" << 0;
    QTest::newRow("Space, repeats unmarked") << "Show" << Qt::Key_Space << false << "Appeared" << 0;
    // A button the player saw is pressed once, by the first press.
    QTest::newRow("Enter on a button that stays") << "Stays" << Qt::Key_Return << true << "Stays" << 1;
    QTest::newRow("Enter on a button that stays, repeats unmarked")
        << "Stays" << Qt::Key_Return << false << "Stays" << 1;
    QTest::newRow("Space on a button that stays") << "Stays" << Qt::Key_Space << true << "Stays" << 1;
    QTest::newRow("Space on a button that stays, repeats unmarked")
        << "Stays" << Qt::Key_Space << false << "Stays" << 1;
}

void ClickGuardTest::keyHeld()
{
    QFETCH(QString, first);
    QFETCH(Qt::Key, key);
    QFETCH(bool, marked);
    QFETCH(QString, focused);
    QFETCH(int, repeated);
    Screen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    for (QPushButton* b : screen.findChildren<QPushButton*>())
        if (b->text() == first)
            b->setFocus();
    holdKey(key, 5, marked);
    auto* now = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(now);
    QCOMPARE(now->text(), focused);
    QCOMPARE(screen.clicks.value(focused), repeated);
    // A key pressed afresh counts.
    QTest::keyClick(now, key);
    QCOMPARE(screen.clicks.value(focused), repeated + 1);
}

void ClickGuardTest::enterHeldInABox_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("repeats marked") << true;
    QTest::newRow("repeats unmarked") << false;
}

// Enter in a box's entry field presses the box's default button: once.
void ClickGuardTest::enterHeldInABox()
{
    QFETCH(bool, marked);
    QDialog box;
    auto* layout = new QVBoxLayout(&box);
    auto* field = new QLineEdit;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(field);
    layout->addWidget(ok);
    int clicks = 0;
    connect(ok, &QPushButton::clicked, &box, [&clicks] { ++clicks; });
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    field->setFocus();
    holdKey(Qt::Key_Return, 5, marked);
    QCOMPARE(clicks, 1);
}

void ClickGuardTest::quickPressesCount_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("Space") << Qt::Key_Space;
}

// Two presses 20 ms apart, each with its release, are two presses.
void ClickGuardTest::quickPressesCount()
{
    QFETCH(Qt::Key, key);
    Screen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    screen.stays->setFocus();
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    quint64 time = 2000000;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, Qt::NoModifier, text);
        e.setTimestamp(time);
        time += 10;
        QApplication::sendEvent(screen.windowHandle(), &e);
    }
    QCOMPARE(screen.clicks.value(QStringLiteral("Stays")), 2);
}

// Qt's screen reader bridge hands keys on without their time: Enter pressed
// afresh on the button the last Enter brought up still presses it.
void ClickGuardTest::keysWithoutTime()
{
    Screen screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    for (QPushButton* b : screen.findChildren<QPushButton*>())
        if (b->text() == u"Show")
            b->setFocus();
    auto press = [](QEvent::Type type) {
        QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        e.setTimestamp(0);
        QApplication::sendEvent(QApplication::focusWidget()->window()->windowHandle(), &e);
    };
    press(QEvent::KeyPress);
    press(QEvent::KeyRelease);
    auto* now = qobject_cast<QPushButton*>(QApplication::focusWidget());
    QVERIFY(now);
    QCOMPARE(now->text(), QStringLiteral("Appeared"));
    press(QEvent::KeyPress);
    press(QEvent::KeyRelease);
    QCOMPARE(screen.clicks.value(QStringLiteral("Appeared")), 1);
}

QTEST_MAIN(ClickGuardTest)
#include "tst_clickguard.moc"
