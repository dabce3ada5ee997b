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

// Qt 6.4 holds its texts as UTF-8 whatever the locale, but its X11 platform
// writes a window's WM_NAME through Xlib in the locale's character set: under
// one that is not UTF-8 (the C locale of a service, a container, a fresh
// machine) the caption there is garbled, and whatever reads WM_NAME shows or
// finds no "Тавелира". Switches the character classes (LC_CTYPE) to the
// locale's UTF-8 form, else to C.UTF-8, as later Qt releases do at start;
// leaves them when the system has neither. Call after the application object
// is made: it sets the locale from the environment. Nothing to do on Windows.
void useUtf8Characters();

} // namespace platform
