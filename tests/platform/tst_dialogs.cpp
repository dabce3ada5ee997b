// SPDX-License-Identifier: GPL-3.0-or-later
// The real message and input boxes, driven by keys and the close button, and
// the error box that the handler guard shows.

#include "keys.h"
#include "modalbox.h"
#include "scripteddialogs.h"
#include "system/errors.h"
#include "widgets/dialogs.h"
#include "widgets/handler.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

using platform::DialogButtons;
using platform::ModalResult;

// QTest's data tables hold each cell by its meta type, so these enums are declared as meta types
// before addColumn and QFETCH use them as columns.
Q_DECLARE_METATYPE(platform::DialogButtons)
Q_DECLARE_METATYPE(platform::ModalResult)

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Set once, before the first test, because two later tests compare an error box's title with
    // this text.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void confirmationKeys_data();
    void confirmationKeys();
    void accessKeys_data();
    void accessKeys();
    void boxStaysWithItsWindow();
    void closeButtonGivesCancel_data();
    void closeButtonGivesCancel();
    void warningLooks();
    void inputBox_data();
    void inputBox();
    void inputBoxHoldsAt255();
    void errorBoxPeriod_data();
    void errorBoxPeriod();
    void handlerGuardShowsTheError();
    void scriptAnswersWithoutShowing();
};

namespace {

// Sends a press and a release to the widget that has the focus, as the keyboard would, and falls
// back to the box itself when none of its widgets has it. It is meant to be called from a
// whenBoxShown callback, while the box is still open.
void pressOn(QDialog* box, int key)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key(key));
}

} // namespace

// Escape depends on the buttons: with Yes/No it answers No, with OK/Cancel it answers Cancel. The
// close button differs from this, as closeButtonGivesCancel checks.
void DialogsTest::confirmationKeys_data()
{
    QTest::addColumn<DialogButtons>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<ModalResult>("result");
    QTest::newRow("Yes/No, Enter") << DialogButtons::YesNo << int(Qt::Key_Return) << ModalResult::Yes;
    QTest::newRow("Yes/No, Escape") << DialogButtons::YesNo << int(Qt::Key_Escape) << ModalResult::No;
    QTest::newRow("OK/Cancel, Enter") << DialogButtons::OkCancel << int(Qt::Key_Return) << ModalResult::Ok;
    QTest::newRow("OK/Cancel, Escape") << DialogButtons::OkCancel << int(Qt::Key_Escape) << ModalResult::Cancel;
}

void DialogsTest::confirmationKeys()
{
    QFETCH(DialogButtons, buttons);
    QFETCH(int, key);
    QFETCH(ModalResult, result);
    QString title;
    QString focused;
    // The callback is set up before confirm(), which returns only when the box has been answered.
    // Title and focus are read before the key is sent, since the key ends the box.
    whenBoxShown([&](QDialog* box) {
        title = box->windowTitle();
        // The cast gives null when the focus is not on a push button; the name then stays empty
        // and the last comparison fails instead of the callback reading through a null pointer.
        auto* f = qobject_cast<QPushButton*>(box->focusWidget());
        focused = f ? f->text() : QString();
        pressOn(box, key);
    });
    QCOMPARE(platform::confirm(QStringLiteral("Вопрос"), buttons), result);
    QCOMPARE(title, QStringLiteral("Confirm"));
    // The button that has the focus at the start is the one Enter presses. "&Yes" is the raw
    // caption, with the ampersand that marks its access key.
    QCOMPARE(focused, buttons == DialogButtons::YesNo ? QStringLiteral("&Yes") : QStringLiteral("OK"));
}

// Each press gives the key, the modifiers, the text it types and the physical key. The Russian
// rows differ from the Latin ones in key and text, so only the physical key ties them to a
// button's letter.
void DialogsTest::accessKeys_data()
{
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<ModalResult>("result");
    QTest::newRow("y") << KeyPress{Qt::Key_Y, {}, "y", keycode::y} << ModalResult::Yes;
    QTest::newRow("n") << KeyPress{Qt::Key_N, {}, "n", keycode::n} << ModalResult::No;
    QTest::newRow("N with Shift") << KeyPress{Qt::Key_N, Qt::ShiftModifier, "N", keycode::n} << ModalResult::No;
    // 0x422 is the Cyrillic capital Т, which shares a key with N. The press must choose No
    // although neither its key nor its text is a Latin letter.
    QTest::newRow("Russian layout, the N key") << KeyPress{0x422, {}, "т", keycode::n} << ModalResult::No;
    const auto alt = Qt::AltModifier;
    QTest::newRow("Russian layout, Alt+Н (the Y key)") << KeyPress{0x41D, alt, "н", keycode::y} << ModalResult::Yes;
    QTest::newRow("Russian layout, Alt+Т (the N key)") << KeyPress{0x422, alt, "т", keycode::n} << ModalResult::No;
    // Cancel here does not come from the key: the box is expected to stay open, and the callback's
    // own close() then ends it. A button chosen by mistake would give Yes or No instead.
    QTest::newRow("Ctrl+Т chooses nothing")
        << KeyPress{0x422, Qt::ControlModifier, "\x14", keycode::n} << ModalResult::Cancel;
}

// The focus is on "&Yes"; its letter, or the other's, chooses a button.
// (Alt with a Latin letter is Qt's own shortcut, played under X end to end.)
void DialogsTest::accessKeys()
{
    QFETCH(KeyPress, press);
    QFETCH(ModalResult, result);
    whenBoxShown([&](QDialog* box) {
        pressKey(press, box->focusWidget());
        // A key that chose a button has already hidden the box. One that chose nothing leaves it
        // open, and without this close() confirm() would go on waiting.
        if (box->isVisible())
            box->close();
    });
    QCOMPARE(platform::confirm(QStringLiteral("Вопрос"), DialogButtons::YesNo), result);
}

// A box has no minimise or maximise button and belongs to the window it
// blocks, so the window manager keeps it above that window.
void DialogsTest::boxStaysWithItsWindow()
{
    QWidget window;
    window.show();
    window.activateWindow();
    // The window has to be active before the box opens, since the test expects the box to belong
    // to it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Qt::WindowFlags flags;
    QWindow* owner = nullptr;
    // Flags and owner are read while the box is on screen, because windowHandle() is null until a
    // widget has a native window.
    whenBoxShown([&](QDialog* box) {
        flags = box->windowFlags();
        owner = box->windowHandle()->transientParent();
        pressOn(box, Qt::Key_Return);
    });
    platform::showWarning(QStringLiteral("!"));
    QCOMPARE(owner, window.windowHandle());
    QVERIFY(flags & Qt::CustomizeWindowHint); // else the window manager adds its own
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    const Qt::WindowFlags others = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                   | Qt::WindowContextHelpButtonHint;
    // The mask keeps just the three unwanted hints, so a single one of them set makes the
    // comparison fail, while other flags do not matter.
    QCOMPARE(flags & others, Qt::WindowFlags());
}

// The Yes/No row matters most: closing that box gives Cancel, an answer none of its buttons
// offers, so callers must be ready for it as well as for Yes and No.
void DialogsTest::closeButtonGivesCancel_data()
{
    QTest::addColumn<DialogButtons>("buttons");
    QTest::newRow("Yes/No") << DialogButtons::YesNo;
    QTest::newRow("OK/Cancel") << DialogButtons::OkCancel;
}

void DialogsTest::closeButtonGivesCancel()
{
    QFETCH(DialogButtons, buttons);
    // No key is sent: close() takes the same path as the close button in the title bar.
    whenBoxShown([](QDialog* box) { box->close(); });
    QCOMPARE(platform::confirm(QStringLiteral("?"), buttons), ModalResult::Cancel);
}

void DialogsTest::warningLooks()
{
    QString title, text;
    QStringList captions;
    whenBoxShown([&](QDialog* box) {
        title = box->windowTitle();
        // Collecting every push button lets one comparison with a list of a single "OK" prove both
        // the caption and that there is no second button.
        for (QPushButton* b : box->findChildren<QPushButton*>())
            captions << b->text();
        // Labels without text, such as one that holds only a picture, are skipped so that they
        // cannot overwrite the message.
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                text = l->text();
        pressOn(box, Qt::Key_Escape);
    });
    platform::showWarning(QStringLiteral("раз\rдва"));
    QCOMPARE(title, QStringLiteral("Warning"));
    QCOMPARE(captions, QStringList{QStringLiteral("OK")});
    QCOMPARE(text, QStringLiteral("раз\nдва")); // character 13 breaks the line
}

// When "close" is true the box is closed and "key" is not used, hence the 0 in that row. The test
// passes an empty default, so Escape and close must return an empty string although 125 was typed.
void DialogsTest::inputBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QString>("returned");
    QTest::newRow("OK by Enter") << "125" << int(Qt::Key_Return) << false << "125";
    QTest::newRow("Escape gives the default") << "125" << int(Qt::Key_Escape) << false << "";
    QTest::newRow("close gives the default") << "125" << 0 << true << "";
    QTest::newRow("empty OK") << "" << int(Qt::Key_Return) << false << "";
}

void DialogsTest::inputBox()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(bool, close);
    QFETCH(QString, returned);
    QString title, prompt;
    whenBoxShown([&](QDialog* box) {
        title = box->windowTitle();
        prompt = box->findChild<QLabel*>()->text();
        auto* field = box->findChild<QLineEdit*>();
        // Checked before typing, since the keys below go straight to the field and would arrive
        // even if the box had put the focus elsewhere.
        QCOMPARE(box->focusWidget(), field);
        QTest::keyClicks(field, typed);
        if (close)
            box->close();
        else
            QTest::keyClick(field, Qt::Key(key));
    });
    QCOMPARE(platform::InputBox(QStringLiteral("РЕКРУТЫ"), QStringLiteral("Введите число солдат"), QString()),
             returned);
    QCOMPARE(title, QStringLiteral("РЕКРУТЫ"));
    QCOMPARE(prompt, QStringLiteral("Введите число солдат"));
}

void DialogsTest::inputBoxHoldsAt255()
{
    whenBoxShown([](QDialog* box) {
        auto* field = box->findChild<QLineEdit*>();
        // 300 characters are typed and 255 come back, so the last 45 are not taken. Enter must
        // still accept the box when the field is full.
        QTest::keyClicks(field, QString(300, u'7'));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QCOMPARE(platform::InputBox(QStringLiteral("c"), QStringLiteral("p"), QString()).size(), 255);
}

// A period is added after a letter or a digit. Text that ends in a period, an exclamation mark or
// a blank stays as it is, and an empty message stays empty rather than becoming a lone period.
void DialogsTest::errorBoxPeriod_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("gets a period") << "Cannot open AVI"
                                   << "Cannot open AVI.";
    QTest::newRow("ends in !") << "Беда!"
                               << "Беда!";
    QTest::newRow("ends in a period") << "Done."
                                      << "Done.";
    QTest::newRow("ends in a digit") << "I/O error 28"
                                     << "I/O error 28.";
    QTest::newRow("ends in a blank") << "x "
                                     << "x ";
    QTest::newRow("empty") << ""
                           << "";
}

void DialogsTest::errorBoxPeriod()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::errorBoxText(message), shown);
}

void DialogsTest::handlerGuardShowsTheError()
{
    // The real error box: its title is the application's, it has one button.
    QString title;
    QStringList captions;
    whenBoxShown([&](QDialog* box) {
        title = box->windowTitle();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            captions << b->text();
        pressOn(box, Qt::Key_Return);
    });
    bool after = false;
    // runHandler catches the exception, shows the box and returns when it is closed, so the test
    // goes on past the throw. The callback above has to be in place first, or nothing would answer
    // the box.
    platform::runHandler([&] {
        throw platform::EMCIDeviceError(QStringLiteral("Couldn't open Audio/x.wav"));
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(title, QStringLiteral("Тавелира"));
    QCOMPARE(captions, QStringList{QStringLiteral("OK")});
}

// With a script in place the same calls run without a visible box, each taking the next queued
// answer, so the order of the queue must match the order of the calls.
void DialogsTest::scriptAnswersWithoutShowing()
{
    platform::ScriptedDialogs script;
    // No goes to confirm(), 12 to the first InputBox, and the cancelled input to the second, which
    // therefore returns its default "d".
    script.answer(ModalResult::No).enter(QStringLiteral("12")).cancelInput();
    QCOMPARE(platform::confirm(QStringLiteral("q"), DialogButtons::YesNo), ModalResult::No);
    QCOMPARE(platform::InputBox(QStringLiteral("c"), QStringLiteral("p"), QString()), QStringLiteral("12"));
    QCOMPARE(platform::InputBox(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("d")), QStringLiteral("d"));
    // The error box uses up no queued answer: three are queued, four boxes come up, and nothing is
    // left pending.
    platform::runHandler([] { throw platform::Exception(QStringLiteral("Cannot open AVI")); });
    QCOMPARE(script.pending(), 0);
    // Texts are recorded in the order of the calls. The last has gained its period, so the script
    // sees the finished text of the error box and not the raw message.
    QCOMPARE(script.texts(), (QStringList{"q", "p", "p", "Cannot open AVI."}));
    QCOMPARE(script.shown().last().kind, platform::BoxKind::Error);
    QCOMPARE(script.shown().last().title, QStringLiteral("Тавелира"));
    QVERIFY(QApplication::topLevelWidgets().isEmpty()
            || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                            [](QWidget* w) { return w->isVisible(); }));
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
