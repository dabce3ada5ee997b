// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which key of a PC keyboard a key press came from, whatever the layout.

class QKeyEvent;

namespace platform {

// The key's PC scan code (set 1: 0x10 is Q, 0x1E is A), from the event's
// native scan code: the xkb keycode less 8 on X11 and Wayland
// (scancode_posix.cpp), the scan code itself on Windows (scancode_win.cpp).
unsigned pcScanCode(const QKeyEvent* event);

} // namespace platform
