// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces a program carries beside itself where the system has not got
// them, and how its text is drawn: on Windows the files in the "fonts" folder
// next to the program, drawn with DirectWrite; in the browser the same folder
// in the page's files, drawn by Qt; on Linux none, as the system's own fonts
// and drawing are used there.

#include <QStringList>

namespace platform {

// The families of the faces carried beside the program, registered with Qt on
// the first call, so that it is made before any window asks for a font. They
// are looked for only in the program's own folder, never in the working one.
// A file that is missing or no font is left out; with none, the list is empty.
const QStringList& programFontFamilies();

// Before the application is made: on Windows, Qt draws text with DirectWrite,
// as Windows' own programs do, smoothed at every size (GDI leaves the carried
// face unsmoothed from 9 to 17 pixels, as its hinting table asks); a platform
// named in QT_QPA_PLATFORM is kept. On Linux nothing changes.
void useSystemTextRendering();

} // namespace platform
