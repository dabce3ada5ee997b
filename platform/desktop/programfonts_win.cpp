// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: text drawn as Windows' own programs draw it.
#include "desktop/programfonts.h"

#include <QtGlobal>

namespace platform {

void useSystemTextRendering()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
}

} // namespace platform
