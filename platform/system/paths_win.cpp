// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the game's paths are the system's own, backslashes and letter case
// included, so they are used as written.
#include "system/paths.h"

namespace platform {

QString resolvePath(const QString& windowsPath)
{
    return windowsPath;
}

} // namespace platform
