// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading a library by its file name at run time and finding its functions:
// dlopen on POSIX (dynamiclibrary_posix.cpp), LoadLibrary on Windows
// (dynamiclibrary_win.cpp).

#include "system/result.h"

namespace platform {

// The file every SDL 2 release answers to on this system.
extern const char sdlLibraryFile[];

// The library `file`, found where the system looks for libraries, with its
// own dependencies. Fails with the loader's text, or "Unknown error code".
Result<void*> openLibrary(const char* file);
// The address of the function `name` in `library`. Fails with the loader's
// text, or "Unknown error code", when it has none.
Result<void*> librarySymbol(void* library, const char* name);
void closeLibrary(void* library);
// Whether the library `file` is in the process already; loads nothing.
bool isLibraryLoaded(const char* file);

} // namespace platform
