/*
 * Turns each key press into one character, lets a handler change it, then inserts the result or
 * leaves the key to QLineEdit. Without a character or a handler, QLineEdit gets the event
 * directly.
 */
#include "platform/edit.h"

#include "platform/handler.h"

#include <QKeyEvent>
#include <limits>

namespace platform {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max()); // no limit of its own
}

QChar TEdit::typedCharacter(const QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Ctrl+C gives 3, as C is two after A.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    switch (key) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(); // moves the focus instead
    default: break;
    }
    if (ctrl)
        return QChar();
    const QString text = e->text();
    if (text.isEmpty() || (text[0].unicode() < 32 && text[0].unicode() != 27) || text[0].unicode() == 127)
        return QChar();
    return text[0];
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    QChar key = typedCharacter(event);
    if (key.isNull() || !OnKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler gets the character by reference, so the tests below see its replacement.
    runHandler([&] { OnKeyPress(key); });
    // Tested after the handler, so a character it turned into 27 is dropped too.
    if (key == QChar(27)) {
        event->accept();
        return;
    }
    // Control characters go on as the original event: Backspace (8) still deletes.
    if (key.unicode() >= 32)
        insert(QString(key));
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace platform
