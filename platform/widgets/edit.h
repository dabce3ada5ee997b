// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line edit field whose typed characters pass through OnKeyPress first:
// those of key presses and those an input method commits (dead keys,
// compose). The handler may replace the character; the Escape character (27)
// is never inserted. Keys that produce no character (arrows, Delete, Home,
// End, Shift+Insert, Alt combinations) keep their effect and do not reach the
// handler; pasted text does not either. The field takes no drops.

#include <QLineEdit>
#include <functional>

namespace platform {

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::function<void(QChar& key)> OnKeyPress;

    // The character a key press gives: Ctrl+A..Ctrl+Z give 1..26 and
    // Ctrl+[, Ctrl+\, Ctrl+], Ctrl+^, Ctrl+_ give 27..31, by the Latin letter
    // of the key under any layout; Backspace 8, Enter 13, Escape 27, Ctrl
    // with them 127, 10, 27. A null character for none, and for every Alt
    // combination.
    static QChar typedCharacter(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Runs OnKeyPress on one character; true when it is to be inserted.
    bool filter(QChar& key);
    // The field's own effect of a key; its Ctrl shortcuts (copy, paste, undo)
    // go by the Latin letter of the key.
    void edit(QKeyEvent* event);
};

} // namespace platform
