// SPDX-License-Identifier: GPL-3.0-or-later
// X11 and Wayland: xkb numbers a PC keyboard's keys from its scan codes plus 8.
#include "widgets/scancode.h"

#include <QKeyEvent>

namespace platform {

unsigned pcScanCode(const QKeyEvent* event)
{
    return event->nativeScanCode() - 8;
}

} // namespace platform
