// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' readers ask for a control's states when they need them.
#include "desktop/shownstates.h"

namespace platform {

void tellShownStates()
{
}

} // namespace platform
