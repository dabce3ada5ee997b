// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland: Qt marks a repeat as the system delivers it, and the key
// guard reads the rest from the events' times.
#include "widgets/keyrepeat.h"

namespace platform {

void listenForKeyRepeats()
{
}

std::optional<bool> systemKeyRepeat(const QKeyEvent&)
{
    return std::nullopt;
}

} // namespace platform
