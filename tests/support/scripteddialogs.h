// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boxes answered from a script: while a ScriptedDialogs exists (one at a
// time), every box the game asks for is recorded and answered from its
// script instead of being shown. A box with no answer scripted for it ends
// the test program with its text.

#include "widgets/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <variant>

namespace platform {

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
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

    ModalResult message(const ShownBox& box, DialogButtons buttons) override;
    std::optional<QString> input(const ShownBox& box, const QString& defaultText) override;

private:
    struct Input {
        bool ok;
        QString text;
    };
    std::deque<std::variant<ModalResult, Input>> script_;
    QList<ShownBox> shown_;
};

} // namespace platform
