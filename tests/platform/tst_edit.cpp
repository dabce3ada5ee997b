// SPDX-License-Identifier: GPL-3.0-or-later
// The edit field as the keyboard, input methods and the mouse reach it: what
// its key handler sees and what the field then holds, under the Latin and the
// Russian layout.

#include "keys.h"
#include "widgets/edit.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <QtTest>

using platform::TEdit;

namespace {

// A field that takes digits only and remembers every character its handler saw.
struct DigitsField {
    // Each test builds its own field, so it starts with the text "12" and an empty record.
    DigitsField()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        // The handler gets the character by reference and may change it. It records the original
        // first, then turns anything but a digit into 27, which leaves the text alone. A typed 5
        // is recorded and gives "125"; a ж is recorded as 0x436 and the text stays "12".
        field->OnKeyPress = [this](QChar& key) {
            seen << int(key.unicode());
            if (key < u'0' || key > u'9')
                key = QChar(27);
        };
        window.show();
        window.activateWindow();
        // The focus is set after the window has become active, because a widget in an inactive
        // window does not hold the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // setText does not pass through the handler, so the record is still empty afterwards. It
        // leaves the cursor at the end, which is why typed digits follow the 12.
        field->setText(QStringLiteral("12"));
    }
    // Declared before the field, which takes it as its parent while the members are being built.
    // The window also deletes the field, so there is no delete here.
    QWidget window;
    TEdit* field = new TEdit(&window);
    QList<int> seen;
};

constexpr auto ctrl = Qt::ControlModifier;
constexpr auto alt = Qt::AltModifier;
constexpr auto shift = Qt::ShiftModifier;

} // namespace

class EditTest : public QObject {
    Q_OBJECT
private slots:
    void keysReachTheHandler_data();
    void keysReachTheHandler();
    void inputMethodCommits_data();
    void inputMethodCommits();
    void takesNoDrops();
    void shortcutsByTheLatinKey();
};

// "seen" is what the handler was given, "text" what the field holds afterwards. Most rows refuse
// the character, so their text stays "12" and the record alone tells them apart.
void EditTest::keysReachTheHandler_data()
{
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<QList<int>>("seen");
    QTest::addColumn<QString>("text");
    using namespace keycode;
    const QString none = QStringLiteral("12");

    QTest::newRow("digit") << KeyPress{Qt::Key_5, {}, "5", digit5} << QList<int>{'5'} << "125";
    // The key is the capital Ж, 0x416, while the text is the small ж, 0x436: the handler must see
    // the text.
    QTest::newRow("Cyrillic letter") << KeyPress{0x416, {}, "ж", 39} << QList<int>{0x436} << none;
    // Ctrl with a letter gives the letter's place in the alphabet: V is the 22nd, so 22. The
    // handler refuses it, so nothing is pasted.
    QTest::newRow("Ctrl+V") << KeyPress{Qt::Key_V, ctrl, "\x16", v} << QList<int>{22} << none;
    // Key and text are both Cyrillic here, so 22 can only be worked out from the physical key.
    QTest::newRow("Russian Ctrl+М is Ctrl+V") << KeyPress{0x41C, ctrl, "м", v} << QList<int>{22} << none;
    QTest::newRow("Russian Ctrl+С is Ctrl+C") << KeyPress{0x421, ctrl, "с", c} << QList<int>{3} << none;
    QTest::newRow("Russian Ctrl+Ч is Ctrl+X") << KeyPress{0x427, ctrl, "ч", x} << QList<int>{24} << none;
    QTest::newRow("Russian Ctrl+Я is Ctrl+Z") << KeyPress{0x42F, ctrl, "я", z} << QList<int>{26} << none;
    QTest::newRow("Russian Ctrl+Shift+Ф is Ctrl+A") << KeyPress{0x424, ctrl | shift, "Ф", a} << QList<int>{1} << none;
    QTest::newRow("Ctrl+[") << KeyPress{Qt::Key_BracketLeft, ctrl, "\x1b", leftBracket} << QList<int>{27} << none;
    QTest::newRow("Russian Ctrl+Х is Ctrl+[") << KeyPress{0x425, ctrl, "х", leftBracket} << QList<int>{27} << none;
    QTest::newRow("Ctrl+\\") << KeyPress{Qt::Key_Backslash, ctrl, "\x1c", backslash} << QList<int>{28} << none;
    QTest::newRow("Ctrl+]") << KeyPress{Qt::Key_BracketRight, ctrl, "\x1d", rightBracket} << QList<int>{29} << none;
    QTest::newRow("Russian Ctrl+Ъ is Ctrl+]") << KeyPress{0x42A, ctrl, "ъ", rightBracket} << QList<int>{29} << none;
    QTest::newRow("Ctrl+^") << KeyPress{Qt::Key_AsciiCircum, ctrl | shift, "\x1e", digit6} << QList<int>{30} << none;
    QTest::newRow("Ctrl+_") << KeyPress{Qt::Key_Underscore, ctrl | shift, "\x1f", minus} << QList<int>{31} << none;
    // The event's own text is character 13, yet the handler must be given 10.
    QTest::newRow("Ctrl+Enter") << KeyPress{Qt::Key_Return, ctrl, "\r", 36} << QList<int>{10} << none;
    // The handler would accept a 5, so the empty record shows that the press is dropped before
    // reaching it.
    QTest::newRow("Alt+5 gives nothing") << KeyPress{Qt::Key_5, alt, "5", digit5} << QList<int>{} << none;
    QTest::newRow("Alt+A gives nothing") << KeyPress{Qt::Key_A, alt, "a", a} << QList<int>{} << none;
    QTest::newRow("Russian Alt+Ф gives nothing") << KeyPress{0x424, alt, "ф", a} << QList<int>{} << none;
}

void EditTest::keysReachTheHandler()
{
    QFETCH(KeyPress, press);
    QFETCH(QList<int>, seen);
    QFETCH(QString, text);
    DigitsField f;
    pressKey(press);
    QCOMPARE(f.seen, seen);
    QCOMPARE(f.field->text(), text);
}

void EditTest::inputMethodCommits_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QList<int>>("seen");
    QTest::addColumn<QString>("text");
    QTest::newRow("composed é") << "é" << QList<int>{0xE9} << "12";
    QTest::newRow("a digit") << "7" << QList<int>{'7'} << "127";
    // One commit calls the handler once per character: 3 and 4 are taken and é is refused, so "12"
    // becomes "1234".
    QTest::newRow("each of several") << "3é4" << QList<int>{'3', 0xE9, '4'} << "1234";
}

// Dead keys and compose reach the field as an input method's commit.
void EditTest::inputMethodCommits()
{
    QFETCH(QString, commit);
    QFETCH(QList<int>, seen);
    QFETCH(QString, text);
    DigitsField f;
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(f.field, &event);
    QCOMPARE(f.seen, seen);
    QCOMPARE(f.field->text(), text);
}

// A drop goes where the window's widgets accept one, as the drag manager sends it.
void EditTest::takesNoDrops()
{
    DigitsField f;
    QMimeData data;
    // Digits on purpose: the handler would let 99 through, so unchanged text means that the drop
    // itself was refused.
    data.setText(QStringLiteral("99"));
    // The events go to the window, so the field's centre is converted to window coordinates.
    const QPointF at = f.field->mapTo(&f.window, f.field->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // The enter event comes first, as in a real drag, because Qt offers a drop to a widget that
    // has accepted the drag.
    QApplication::sendEvent(f.window.windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(f.window.windowHandle(), &drop);
    QCOMPARE(f.field->text(), QStringLiteral("12"));
    QVERIFY(f.seen.isEmpty());
}

// A field without a handler pastes with the Russian Ctrl+М as with Ctrl+V.
void EditTest::shortcutsByTheLatinKey()
{
    DigitsField f;
    // With the handler in place the 22 would become 27 and nothing would be pasted.
    f.field->OnKeyPress = nullptr;
    f.field->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Ярослав"));
    pressKey({0x41C, ctrl, QStringLiteral("м"), keycode::v});
    QCOMPARE(f.field->text(), QStringLiteral("Ярослав"));
    // Alt+5 adds nothing even now, so it is the field and not the handler that ignores it.
    pressKey({Qt::Key_5, alt, QStringLiteral("5"), keycode::digit5});
    QCOMPARE(f.field->text(), QStringLiteral("Ярослав"));
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
