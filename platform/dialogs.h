#pragma once
// Message boxes, the input box and the error box: modal, centred on the screen.
// While a ScriptedDialogs exists, boxes are answered from its script instead
// of being shown, and every box asked for is recorded.

#include <QList>
#include <QString>
#include <deque>
#include <variant>

namespace platform {

// Which button ended a box; the close button and Alt+F4 give Cancel.
enum class ModalResult { Ok, Cancel, Yes, No };
enum class DialogButtons { Ok, YesNo, OkCancel };
enum class BoxKind { Warning, Confirmation, Input, Error };

// "Warning", exclamation icon, "OK".
void showWarning(const QString& text);
// "Confirm", question icon, "&Yes"/"&No" or "OK"/"Cancel".
ModalResult confirm(const QString& text, DialogButtons buttons);
// Caption, prompt, one field of at most 255 characters. Returns the field's
// text on "OK", the default otherwise.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);
// The application's title, stop icon, "OK".
void showErrorBox(const QString& text);

void setApplicationTitle(const QString& title);
QString applicationTitle();

// Message texts use the character 13 as their line break.
QString displayText(const QString& text);

struct ShownBox {
    BoxKind kind;
    QString title;
    QString text; // the message, or the input box's prompt
};

class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next message box ends with this button.
    ScriptedDialogs& answer(ModalResult result);
    // The next input box ends with "OK" and this text.
    ScriptedDialogs& enter(const QString& text);
    // The next input box ends with "Cancel".
    ScriptedDialogs& cancelInput();

    const QList<ShownBox>& shown() const { return shown_; }
    QStringList texts() const;
    int pending() const { return int(script_.size()); }
    void clear() { shown_.clear(); }

    static ScriptedDialogs* active();
    ModalResult nextMessageAnswer(const ShownBox& box);
    std::pair<bool, QString> nextInputAnswer(const ShownBox& box);
    void record(const ShownBox& box) { shown_.append(box); }

private:
    struct Input { bool ok; QString text; };
    std::deque<std::variant<ModalResult, Input>> script_;
    QList<ShownBox> shown_;
};

} // namespace platform
