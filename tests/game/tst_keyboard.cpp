// SPDX-License-Identifier: GPL-3.0-or-later
// The game played with the keyboard alone: what reaches the entry field's
// filter under the Latin and the Russian layout, Enter on the focused button,
// the focus after the controls that had it are hidden, the last "ДАЛЬШЕ"
// pressed by mouse, by key and with Enter held, Enter or Space held on the
// buttons that stay and on a warning, and a whole reign.

#include "gamefixture.h"
#include "keys.h"
#include "modalbox.h"
#include "widgets/clickguard.h"

#include <QInputMethodEvent>
#include <QSignalSpy>

namespace {

constexpr qint32 startClock = 36000012; // endowment of 1909 buksiki
constexpr qint32 offerClock = 36000000; // the investment offer

const QString filterWarning = QStringLiteral("В А Ш Е    В Е Л И Ч Е С Т В О !\r      Н Е       Д У Р И Т Е !");

struct Game {
    Game() { fixture::showStartScreen(form); }
    fixture::RunFolder run;
    fixture::FixedClock clock{startClock};
    TForm1 form{120};
};

QWidget* focused()
{
    return QApplication::focusWidget();
}

bool holdsFocus(const QWidget* w)
{
    return focused() && (focused() == w || w->isAncestorOf(focused()));
}

void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// What the window does once the handler that a key ran has returned.
void settle()
{
    QCoreApplication::processEvents();
}

// A reign of one year played up to its last "ДАЛЬШЕ", shown.
void playToLastNext(TForm1& form, platform::ScriptedDialogs& dialogs, fixture::FixedClock& clock)
{
    fixture::startReign(form, QStringLiteral("1"));
    QTest::mouseClick(form.Button10, Qt::LeftButton);
    clock.set(offerClock);
    dialogs.enter(QStringLiteral("0"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.BitBtn1->isVisible());
}

// Tab, as often as it takes, until `target` has the focus.
void tabTo(const QWidget* target)
{
    for (int i = 0; i < 16 && !holdsFocus(target); ++i)
        press(Qt::Key_Tab);
    QVERIFY(holdsFocus(target));
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        platform::setApplicationTitle(QStringLiteral("Тавелира"));
        platform::ClickGuard::install(); // as the game's start does
    }
    void filterSeesEveryCharacter_data();
    void filterSeesEveryCharacter();
    void enterClicksTheFocusedButton();
    void focusGoesToTheGridAfterOk_data();
    void focusGoesToTheGridAfterOk();
    void lastNextKeepsTheReign_data();
    void lastNextKeepsTheReign();
    void exitByTabAndEnter();
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void enterHeldOnAWarning_data();
    void enterHeldOnAWarning();
    void wholeReign();
};

void KeyboardTest::filterSeesEveryCharacter_data()
{
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<QString>("commit"); // an input method's, instead of the key
    QTest::addColumn<bool>("refused");
    const auto ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    QTest::newRow("Russian Ctrl+М") << KeyPress{0x41C, ctrl, "м", keycode::v} << "" << true;
    QTest::newRow("Russian Ctrl+Я") << KeyPress{0x42F, ctrl, "я", keycode::z} << "" << true;
    QTest::newRow("Ctrl+]") << KeyPress{Qt::Key_BracketRight, ctrl, "\x1d", keycode::rightBracket} << "" << true;
    QTest::newRow("Alt+5") << KeyPress{Qt::Key_5, alt, "5", keycode::digit5} << "" << false;
    QTest::newRow("Alt+A") << KeyPress{Qt::Key_A, alt, "a", keycode::a} << "" << false;
    QTest::newRow("dead acute, e") << KeyPress{} << "é" << true;
}

void KeyboardTest::filterSeesEveryCharacter()
{
    QFETCH(KeyPress, press);
    QFETCH(QString, commit);
    QFETCH(bool, refused);
    Game game;
    QTest::keyClicks(game.form.Edit1, QStringLiteral("12"));
    platform::ScriptedDialogs dialogs;
    dialogs.answer(platform::ModalResult::Ok);
    if (commit.isEmpty()) {
        pressKey(press, game.form.Edit1);
    } else {
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(game.form.Edit1, &event);
    }
    QCOMPARE(dialogs.texts(), refused ? QStringList{filterWarning} : QStringList{});
    QCOMPARE(game.form.Edit1->text(), refused ? QString() : QStringLiteral("12"));
}

void KeyboardTest::enterClicksTheFocusedButton()
{
    Game game;
    QTest::keyClicks(focused(), QStringLiteral("1"));
    tabTo(game.form.Button13);
    press(Qt::Key_Return);
    QVERIFY(!game.form.Button13->isVisible());
    QCOMPARE(game.form.kol[1], 1909);
}

void KeyboardTest::focusGoesToTheGridAfterOk_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("ОК clicked") << true;
    QTest::newRow("ОК by Space") << false;
}

void KeyboardTest::focusGoesToTheGridAfterOk()
{
    QFETCH(bool, byMouse);
    Game game;
    QTest::keyClicks(focused(), QStringLiteral("1"));
    if (byMouse) {
        QTest::mouseClick(game.form.Button13, Qt::LeftButton);
    } else {
        tabTo(game.form.Button13);
        press(Qt::Key_Space);
    }
    QVERIFY(game.form.SG1->isVisible());
    settle();
    QVERIFY(holdsFocus(game.form.SG1));
    press(Qt::Key_Down); // the player goes on choosing a row
    QCOMPARE(game.form.stroka, 2);
}

void KeyboardTest::lastNextKeepsTheReign_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("clicked, then Enter") << "mouse" << Qt::Key_Return;
    QTest::newRow("clicked, then Space") << "mouse" << Qt::Key_Space;
    QTest::newRow("Enter, then Enter") << "key" << Qt::Key_Return;
    QTest::newRow("Space, then Space") << "key" << Qt::Key_Space;
    QTest::newRow("Enter held") << "held" << Qt::Key_Return;
    QTest::newRow("Enter held, repeats unmarked") << "unmarked" << Qt::Key_Return;
    QTest::newRow("Space held") << "held" << Qt::Key_Space;
}

// After the last "ДАЛЬШЕ" no key the player goes on pressing ends the game
// unrecorded: the focus is on "Аллея героев", and the name entry is one key away.
void KeyboardTest::lastNextKeepsTheReign()
{
    QFETCH(QString, how);
    QFETCH(Qt::Key, key);
    Game game;
    TForm1& form = game.form;
    platform::ScriptedDialogs dialogs;
    playToLastNext(form, dialogs, game.clock);
    if (how == u"mouse") {
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    } else {
        tabTo(form.BitBtn1);
        if (how == u"key")
            press(key);
        else
            holdKey(key, 20, how == u"held");
    }
    settle();
    QVERIFY(form.isVisible());
    QVERIFY(form.BitBtn2->isVisible());
    QVERIFY(holdsFocus(form.BitBtn3));
    QVERIFY(!form.Edit2->isVisible());
    press(key);
    settle();
    QVERIFY(form.isVisible());
    QVERIFY(form.Edit2->isVisible());
    QVERIFY(holdsFocus(form.Edit2));
}

// "Выход" chosen on purpose still leaves at once.
void KeyboardTest::exitByTabAndEnter()
{
    Game game;
    TForm1& form = game.form;
    platform::ScriptedDialogs dialogs;
    playToLastNext(form, dialogs, game.clock);
    tabTo(form.BitBtn1);
    press(Qt::Key_Return);
    settle();
    tabTo(form.BitBtn2);
    press(Qt::Key_Return);
    QVERIFY(!form.isVisible());
}

void KeyboardTest::heldKeyPressesOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("marked"); // the repeats marked as such
    for (const char16_t* name : {u"ОК of the hall", u"Купить", u"Закончить торг"}) {
        const QString button = QString::fromUtf16(name);
        QTest::addRow("Enter on %s", qPrintable(button)) << button << Qt::Key_Return << true;
        QTest::addRow("Enter on %s, repeats unmarked", qPrintable(button)) << button << Qt::Key_Return << false;
        QTest::addRow("Space on %s", qPrintable(button)) << button << Qt::Key_Space << true;
        QTest::addRow("Space on %s, repeats unmarked", qPrintable(button)) << button << Qt::Key_Space << false;
    }
}

// A key held on a button that was there before the first press presses it
// once: the hall records the reign once, "Купить" buys once, the year closes
// once.
void KeyboardTest::heldKeyPressesOnce()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(bool, marked);
    Game game;
    TForm1& form = game.form;
    platform::ScriptedDialogs dialogs;
    QAbstractButton* held = nullptr;
    if (button == u"ОК of the hall") {
        playToLastNext(form, dialogs, game.clock);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
        QTest::keyClicks(form.Edit2, QStringLiteral("Korol"));
        held = form.Button2;
    } else {
        fixture::startReign(form, QStringLiteral("1"));
        fixture::chooseRow(form, TForm1::Food);
        QTest::keyClicks(form.Edit1, QStringLiteral("1"));
        held = button == u"Купить" ? static_cast<QAbstractButton*>(form.Button11) : form.Button10;
    }
    const qint32 food = form.kol[TForm1::Food];
    held->setFocus();
    QSignalSpy presses(held, &QAbstractButton::clicked);
    holdKey(key, 20, marked);
    settle();
    QCOMPARE(presses.count(), 1);
    if (button == u"ОК of the hall") {
        QCOMPARE(form.ListBox1->count(), 1);
        QFile rez(game.run.path(QStringLiteral("rez.txt")));
        QVERIFY(rez.open(QIODevice::ReadOnly));
        QCOMPARE(rez.readAll().count('\n'), 1);
    } else if (button == u"Купить") {
        QCOMPARE(form.kol[TForm1::Food], food + 1);
    }
}

void KeyboardTest::enterHeldOnAWarning_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("repeats marked") << true;
    QTest::newRow("repeats unmarked") << false;
}

// Enter held on a warning closes it, and presses neither the button behind it
// nor so opens the warning again: "Купить" on the treasury's row, which is
// refused each time.
void KeyboardTest::enterHeldOnAWarning()
{
    QFETCH(bool, marked);
    Game game;
    TForm1& form = game.form;
    {
        platform::ScriptedDialogs dialogs;
        fixture::startReign(form, QStringLiteral("1"));
    }
    fixture::chooseRow(form, TForm1::Money);
    form.Button11->setFocus();
    QSignalSpy buys(form.Button11, &QAbstractButton::clicked);
    QPointer<QDialog> warning;
    int reopened = 0;
    QTimer closer; // any box after the warning, counted and closed
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box && box != warning && box->isVisible()) {
            ++reopened;
            box->reject();
        }
    });
    bool closedByEnter = false;
    whenBoxShown([&](QDialog* box) {
        warning = box;
        // As a desktop gives the focus back to the window behind a closed box.
        connect(box, &QDialog::finished, &form, [&form] { form.activateWindow(); });
        // The key goes to the box once it has the focus, as the player sees it.
        box->activateWindow();
        if (QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); })) {
            closer.start();
            holdKey(Qt::Key_Return, 20, marked);
        }
        closedByEnter = !box->isVisible();
        box->reject();
    });
    press(Qt::Key_Return);
    settle();
    closer.stop();
    QVERIFY(closedByEnter);
    QCOMPARE(buys.count(), 1);
    QCOMPARE(reopened, 0);
}

// One year with Tab, arrows, digits, Enter and Space; a name recorded.
void KeyboardTest::wholeReign()
{
    Game game;
    TForm1& form = game.form;
    platform::ScriptedDialogs dialogs;
    QTest::keyClicks(focused(), QStringLiteral("1"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    settle();
    QVERIFY(holdsFocus(form.SG1));

    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down); // the food row
    QCOMPARE(form.stroka, 4);
    const qint32 treasury = form.kol[1], food = form.kol[4];
    tabTo(form.Edit1);
    QTest::keyClicks(focused(), QStringLiteral("2"));
    tabTo(form.Button11);
    press(Qt::Key_Space);
    QCOMPARE(form.kol[4], food + 2);
    QCOMPARE(form.kol[1], treasury - 2 * form.cena[4]);

    tabTo(form.Button10);
    press(Qt::Key_Return);
    settle();
    QVERIFY(focused() && focused()->isVisible());
    game.clock.set(offerClock);
    dialogs.enter(QStringLiteral("0"));
    tabTo(form.Button1);
    press(Qt::Key_Return);
    QCOMPARE(dialogs.pending(), 0);
    tabTo(form.BitBtn1);
    press(Qt::Key_Return);
    QVERIFY(form.BitBtn3->isVisible());

    tabTo(form.BitBtn3);
    press(Qt::Key_Return);
    QVERIFY(holdsFocus(form.Edit2));
    QTest::keyClicks(focused(), QStringLiteral("Korol"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    QCOMPARE(form.ListBox1->entries(), QStringList{QStringLiteral("Korol - %1 очков за 1 лет").arg(form.ochki)});
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
