// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the key message carries the scan code itself.
#include "widgets/scancode.h"

#include <QKeyEvent>

namespace platform {

unsigned pcScanCode(const QKeyEvent* event)
{
    return event->nativeScanCode();
}

} // namespace platform
