// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a library by its file name at run time and finding its functions:
// dlopen on POSIX (dynamiclibrary_posix.cpp), LoadLibrary on Windows
// (dynamiclibrary_win.cpp).

#include <QString>

namespace platform {

// The file every SDL 2 release answers to on this system.
extern const char sdlLibraryFile[];

// The library `file`, found where the system looks for libraries, with its
// own dependencies; nullptr when it cannot be loaded.
void* openLibrary(const char* file);
// The address of the function `name` in `library`; nullptr when it has none.
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);
// Whether the library `file` is in the process already; loads nothing.
bool isLibraryLoaded(const char* file);
// The system's text for the last failure of the three above, or "Unknown error code".
QString libraryError();

} // namespace platform
