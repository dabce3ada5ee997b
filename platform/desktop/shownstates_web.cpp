// SPDX-License-Identifier: GPL-3.0-or-later
// A browser's reader asks for a control's states when it needs them.
#include "desktop/shownstates.h"

namespace platform {

void tellShownStates()
{
}

} // namespace platform
