// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page's one thread does the work before the caller goes on.
#include "system/background.h"

namespace platform {

void runInBackground(std::function<void()> work)
{
    work();
}

} // namespace platform
