// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/edit.h"

#include "widgets/handler.h"
#include "widgets/latinkey.h"

#include <QKeyEvent>
#include <limits>

namespace platform {

namespace {

// Passes typed characters through the OnKeyPress handler before the line edit acts on them. For a
// key press, typedCharacter finds the character, filter offers it to the handler, and the result
// is either inserted directly or left to edit, which applies the key's own effect. Text committed
// by an input method takes the same filter, one character at a time. With no handler set, both
// event methods fall back on QLineEdit's behaviour.
constexpr char16_t escape = 27;

QChar controlCharacter(int latin)
{
    // Qt numbers the letter keys in a row, so V, the 22nd letter, gives 22.
    if (latin >= Qt::Key_A && latin <= Qt::Key_Z)
        return QChar(char16_t(latin - Qt::Key_A + 1));
    switch (latin) {
    case Qt::Key_BracketLeft: return QChar(escape);
    case Qt::Key_Backslash: return QChar(28);
    case Qt::Key_BracketRight: return QChar(29);
    case Qt::Key_AsciiCircum: return QChar(30);
    case Qt::Key_Underscore: return QChar(31);
    case Qt::Key_Space: return QChar(u' ');
    case Qt::Key_Backspace: return QChar(127);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(10);
    case Qt::Key_Escape: return QChar(escape);
    default: return QChar();
    }
}

bool printable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() != 127;
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max()); // no limit of its own
    setAcceptDrops(false);
}

QChar TEdit::typedCharacter(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (modifiers & Qt::AltModifier)
        return QChar(); // Alt combinations are menu keys
    if (modifiers & Qt::ControlModifier)
        return controlCharacter(latinKey(e));
    switch (e->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(escape);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(); // moves the focus instead
    default: break;
    }
    const QString text = e->text();
    if (text.isEmpty() || !printable(text[0]))
        return QChar();
    return text[0];
}

bool TEdit::filter(QChar& key)
{
    // The handler changes key in place, so the test below sees its replacement; setting it to 27
    // refuses the character. Callers check that OnKeyPress is set, since calling an empty
    // std::function throws.
    runHandler([&] { OnKeyPress(key); });
    return key != QChar(escape);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() && printable(event->text()[0])) {
        event->ignore(); // no character: the key goes on to the window
        return;
    }
    QChar key = typedCharacter(event);
    if (key.isNull() || !OnKeyPress) {
        edit(event);
        return;
    }
    if (!filter(key)) {
        // Accepted although nothing is inserted, so that the refused key does not go on to the
        // parent widget.
        event->accept();
        return;
    }
    // Inserts the handler's character rather than the event's text, which still holds the one
    // typed. Control characters such as 8 have nothing to insert and act through their key.
    if (printable(key)) {
        insert(QString(key));
        event->accept();
    } else {
        edit(event);
    }
}

void TEdit::edit(QKeyEvent* event)
{
    const int latin = event->modifiers() & Qt::ControlModifier ? latinKey(event) : event->key();
    if (latin == event->key()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // QLineEdit matches its shortcuts by key code, so it gets a copy of the event that differs
    // only in the key.
    QKeyEvent byLatin(event->type(), latin, event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                      event->nativeModifiers(), event->text(), event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&byLatin);
    // Qt looks at the original event to decide whether the key goes on to the parent, so the
    // copy's answer is carried back.
    event->setAccepted(byLatin.isAccepted());
}

// Every character an input method commits meets the handler as a typed one
// would; what it refuses is left out.
void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // An empty commit first removes the range being replaced, so that the characters that pass go
    // in where it stood.
    QInputMethodEvent replaced;
    replaced.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
    for (QChar key : event->commitString()) {
        if (filter(key) && printable(key))
            insert(QString(key));
    }
    // The new composition is set after the inserts, so that it stands at the cursor behind the
    // committed text.
    if (!event->preeditString().isEmpty()) {
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&preedit);
    }
    event->accept();
}

} // namespace platform
