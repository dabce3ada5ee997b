// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripteddialogs.h"

#include <QtGlobal>

namespace platform {

namespace {
// Message and input boxes draw their answers from one queue, so a test must script them in the
// order the boxes will come. The constructor installs the object as the dialog service and the
// destructor sets that service back to null. Each box is recorded before its answer is sought.
bool g_scripted = false;
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    Q_ASSERT(!g_scripted);
    g_scripted = true;
    setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(nullptr);
    g_scripted = false;
}

ScriptedDialogs& ScriptedDialogs::answer(ModalResult result)
{
    script_.emplace_back(result);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::enter(const QString& text)
{
    script_.emplace_back(Input{true, text});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::cancelInput()
{
    script_.emplace_back(Input{false, QString()});
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const ShownBox& b : shown_)
        out << b.text;
    return out;
}

ModalResult ScriptedDialogs::message(const ShownBox& box, DialogButtons buttons)
{
    shown_.append(box);
    // Takes nothing from the script; an answer queued for this box would stay at the front for the
    // next one.
    if (box.kind == BoxKind::Error && buttons == DialogButtons::Ok)
        return ModalResult::Ok; // one button: nothing to answer
    // The front entry must also be of the right kind: after enter("5"), a message box ends the
    // program.
    if (script_.empty() || !std::holds_alternative<ModalResult>(script_.front()))
        qFatal("scripted dialogs: no answer for the message box \"%s\"", qPrintable(box.text));
    const ModalResult r = std::get<ModalResult>(script_.front());
    script_.pop_front();
    return r;
}

std::optional<QString> ScriptedDialogs::input(const ShownBox& box, const QString&)
{
    shown_.append(box);
    if (script_.empty() || !std::holds_alternative<Input>(script_.front()))
        qFatal("scripted dialogs: no answer for the input box \"%s\"", qPrintable(box.text));
    const Input in = std::get<Input>(script_.front());
    script_.pop_front();
    // A cancelled box returns no value, which keeps it distinct from OK with an empty text.
    if (!in.ok)
        return std::nullopt;
    return in.text;
}

} // namespace platform
