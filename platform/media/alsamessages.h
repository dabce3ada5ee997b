// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ALSA, which SDL's ALSA driver loads on Linux, prints its errors on the
// program's standard error ("ALSA lib pcm.c:...: Unknown PCM default" on a
// machine without a sound card), where the game prints nothing while it runs.

#include <QLoggingCategory>

namespace platform {

// Sends ALSA's error messages to `category`'s info level instead, through
// ALSA's library, loaded now and kept for the rest of the program. Call before
// SDL opens its audio. Does nothing without that library, as on Windows.
void routeAlsaMessages(const QLoggingCategory& (*category)());

} // namespace platform
