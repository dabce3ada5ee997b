// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the sound output in the background once the window is on screen,
// so that neither the start nor the first sound waits for it.

class QWidget;

namespace platform {

// Starts the sound output's thread once `window` has been painted for the
// first time. A sound asked for earlier starts it itself, and plays once the
// device is open.
void startSoundAfterFirstPaint(QWidget& window);

} // namespace platform
