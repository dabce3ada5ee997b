// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ALSA, which SDL's ALSA driver loads on Linux, prints its errors on the
// program's standard error ("ALSA lib pcm.c:...: Unknown PCM default" on a
// machine without a sound card), where the game prints nothing while it runs.

#include <QString>

namespace platform {

// Hands ALSA's error messages, worded as ALSA words them, to `log` instead,
// on whatever thread ALSA is called, through ALSA's library, loaded now and
// kept for the rest of the program: also while the program ends, which `log`
// must bear. Call before SDL opens its audio. Does nothing without that
// library, as on Windows.
void routeAlsaMessages(void (*log)(const QString& message));

} // namespace platform
