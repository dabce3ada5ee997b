// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a key press is the system's repeat of a key held down, as the
// system itself says it, where Qt's own mark can be wrong.

#include <optional>

class QKeyEvent;

namespace platform {

// Starts listening to the system's key messages, for the application's
// lifetime; once. Does nothing where the system gives no word of its own.
void listenForKeyRepeats();

// The system's word on a key press: on Windows, for a press that came from the
// last key message, whether the key was already down before it (the message's
// previous-key-state bit; Qt marks a repeat by its own record of the keys
// down, which a release lost on the way leaves stale); nothing for a press
// made by a program, nor on X11 or Wayland, where Qt's mark is the system's.
std::optional<bool> systemKeyRepeat(const QKeyEvent& press);

} // namespace platform
