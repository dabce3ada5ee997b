// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The light palette Qt draws with where the desktop gives none: a light grey
// window and buttons, white fields, black text. A window whose own colours
// were chosen against it keeps it under a dark desktop theme.

#include <QPalette>

namespace platform {

QPalette lightPalette();

} // namespace platform
