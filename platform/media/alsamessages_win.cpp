// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: SDL plays through WASAPI or DirectSound, and there is no ALSA.
#include "media/alsamessages.h"

namespace platform {

void routeAlsaMessages(void (*)(const QString&))
{
}

} // namespace platform
