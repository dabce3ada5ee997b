// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window system the game's windows go through. On a Wayland desktop Qt 6.4
// draws the title bars itself and offers there what the compositor then
// refuses (maximizing a window of one size ends the program with a protocol
// error) and what a box must not do (minimizing it); the desktop's X server,
// XWayland, leaves the frames to the compositor's window manager, which keeps
// a window's fixed size and a box before the window it blocks. So where a
// Wayland desktop also runs XWayland, the game asks Qt for its X11 platform,
// falling back to Wayland when that X server does not answer, as Qt 5 did on
// GNOME for the same reason. A platform the player names (QT_QPA_PLATFORM,
// `-platform`) always wins; without XWayland Qt's own choice stands.

#include <QByteArray>
#include <QProcessEnvironment>

namespace platform {

// The platform list for QT_QPA_PLATFORM under the given environment: "xcb;wayland"
// on a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland") that
// has an X server (DISPLAY set) and names no platform; otherwise empty: Qt chooses.
QByteArray preferredPlatform(const QProcessEnvironment& environment);

// Puts the preferred platform of the program's environment in place. Call before
// the application object is made. Cannot fail.
void preferFramedWindows();

} // namespace platform
