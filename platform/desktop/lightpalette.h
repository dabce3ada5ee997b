// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The light palette Qt draws with where the desktop gives none: a light grey
// window and buttons, white fields, black text. A window whose own colours
// were chosen against it keeps it under a dark desktop theme, and takes the
// desktop's palette under any other.

#include <QPalette>

namespace platform {

QPalette lightPalette();

// `desktop` where its texts read on their grounds as the light palette's do:
// the window's and the buttons' text on the button face, and the fields'
// text on theirs, each darker than its ground by at least WCAG's 4.5:1 for
// text. lightPalette() where any does not (a dark theme).
QPalette paletteForLightColours(const QPalette& desktop);

} // namespace platform
