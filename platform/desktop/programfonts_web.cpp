// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: Qt draws the carried faces itself, as the page has no text
// drawing of the system's to choose.
#include "desktop/programfonts.h"

namespace platform {

void useSystemTextRendering()
{
}

} // namespace platform
