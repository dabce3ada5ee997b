// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the sound output in the background once the window is on screen,
// so that neither the start nor the first sound waits for it.

class QWidget;

namespace platform {

// Opens the sound output on a background thread once `window` has been
// painted for the first time. A sound asked for earlier opens the output
// itself and waits for it.
void startSoundAfterFirstPaint(QWidget& window);

} // namespace platform
