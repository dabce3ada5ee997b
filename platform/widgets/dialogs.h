// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes, the input box and the error box: modal, centred on the screen.
// A DialogService put in place answers them instead of the real boxes.

#include <QString>
#include <optional>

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

// Where the boxes are asked: the real boxes unless another service is put in
// place (tests answer them from a script).
class DialogService {
public:
    virtual ~DialogService() = default;
    // The button that ended the message or error box.
    virtual ModalResult message(const ShownBox& box, DialogButtons buttons) = 0;
    // The field's text on "OK", nothing on "Cancel".
    virtual std::optional<QString> input(const ShownBox& box, const QString& defaultText) = 0;
};

// Puts `service` in place of the real boxes; nullptr puts them back. The
// service must outlive its time in place.
void setDialogService(DialogService* service);

} // namespace platform
