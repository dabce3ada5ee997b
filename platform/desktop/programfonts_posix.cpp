// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the system's own fonts serve; the program carries none.
#include "desktop/programfonts.h"

namespace platform {

const QStringList& programFontFamilies()
{
    static const QStringList none;
    return none;
}

void useSystemTextRendering()
{
}

} // namespace platform
