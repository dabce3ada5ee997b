// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five fortune events, in the order of prikol's draw, and how the
// benchmarks answer their boxes: the war declined (a treasury in debt could
// never pay an army, and the war would start over for ever), the requests and
// the inheritance granted, nothing staked with the banker.

#include "scripteddialogs.h"
#include "ui/Unit1.h"
#include "widgets/dialogs.h"

#include <array>
#include <optional>

namespace bench {

struct FortuneEvent {
    const char* name;
    void (TForm1::*play)();
    std::optional<platform::ModalResult> confirmation; // the answer to its message box
    std::optional<QString> input;                      // the text typed into its input box

    void script(platform::ScriptedDialogs& dialogs) const
    {
        if (confirmation)
            dialogs.answer(*confirmation);
        if (input)
            dialogs.enter(*input);
    }
};

inline const std::array<FortuneEvent, 5> fortuneEvents = {{
    {"war (proc1)", &TForm1::proc1, platform::ModalResult::Cancel, std::nullopt},
    {"wife (proc2)", &TForm1::proc2, platform::ModalResult::Ok, std::nullopt},
    {"daughter (proc3)", &TForm1::proc3, platform::ModalResult::Ok, std::nullopt},
    {"investment (proc4)", &TForm1::proc4, std::nullopt, QStringLiteral("0")},
    {"inheritance (proc5)", &TForm1::proc5, platform::ModalResult::Ok, std::nullopt},
}};

} // namespace bench
