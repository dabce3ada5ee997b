// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the toolkit hands control to the game's handlers.
// An error raised by a handler ends it (and every handler that called it)
// and is shown in the error box; the program goes on. No exception
// ever crosses a Qt frame.

#include <QString>
#include <functional>

namespace platform {

void runHandler(const std::function<void()>& handler);

// The error box's text: the message with a period added unless it is empty
// or its last character's code is at most that of the period.
QString errorBoxText(const QString& message);

} // namespace platform
