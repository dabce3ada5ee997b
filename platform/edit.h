#pragma once
// A one-line edit field whose typed characters pass through OnKeyPress first.
// The handler may replace the character; the Escape character (27) is never
// inserted. Keys that produce no character (arrows, Delete, Home, End,
// Shift+Insert) keep their editing effect and do not reach the handler;
// pasted text does not either.

#include <QLineEdit>
#include <functional>

namespace platform {

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr);

    std::function<void(QChar& key)> OnKeyPress;

    // The character a key press gives: Ctrl+A..Ctrl+Z give 1..26,
    // Backspace 8, Enter 13, Escape 27; a null character for none.
    static QChar typedCharacter(const QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
