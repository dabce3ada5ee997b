// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop: work on a thread of Qt's pool.
#include "system/background.h"

#include <QThreadPool>

namespace platform {

void runInBackground(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace platform
