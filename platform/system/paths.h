// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game names its files Windows-style, relative to the working directory
// and with a backslash between folder and file ("Audio\del1.wav"). On Linux
// each part of such a path is looked up ignoring letter case.

#include <QString>

namespace platform {

// The path on this system: each folder and the file name matched without
// regard to case where the exact name is missing. A part that matches
// nothing is kept as written, so opening it fails as the missing file it is.
// A folder is listed once per change of it, so that a large folder costs
// one listing and not one at every call; a folder that cannot be read
// matches nothing.
QString resolvePath(const QString& windowsPath);

} // namespace platform
