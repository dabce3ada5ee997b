// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/devicepixels.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Qt reads the variable while the application object is constructed; set later, it changes
// nothing.
void useDevicePixels()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
}

} // namespace platform
