// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window of one size. The player cannot resize it, and its title
// bar offers no maximize: the window managers that honour a fixed size grey it
// out already, and weston's would otherwise draw the button and stretch the
// window past its layout. On Windows it has the thin frame of a window that
// cannot grow (no sizing border, no maximize box), which Wine also hands on
// to an X window manager as a fixed size. Cannot fail.

class QWidget;

namespace platform {

// Call before the window is first shown.
void fixWindowSize(QWidget& window, int width, int height);

} // namespace platform
