// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows laid out in the screen's own pixels. A program that scales its
// layout to the screen's resolution by itself (as the original desktop had
// programs do) asks Qt not to scale its windows again: on a desktop set to
// 120 dpi Qt then reports 120 logical dots per inch and one device pixel per
// logical pixel, so every edge lands on the device pixel the layout gives,
// odd ones included. Cannot fail; a platform whose windows are scaled by the
// system itself may still report a device pixel ratio above 1.

namespace platform {

// Call before the application object is made.
void useDevicePixels();

} // namespace platform
