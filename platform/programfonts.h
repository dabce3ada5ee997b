// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces a program carries beside itself, where the system has not got
// them: on Windows the files in the "fonts" folder next to the program; on
// Linux none, as the system's own fonts are used there.

#include <QStringList>

namespace platform {

// The families of the faces carried beside the program, registered with Qt on
// the first call, so that it is made before any window asks for a font. They
// are looked for only in the program's own folder, never in the working one.
// A file that is missing or no font is left out; with none, the list is empty.
const QStringList& programFontFamilies();

} // namespace platform
