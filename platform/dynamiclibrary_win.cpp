// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: libraries loaded with LoadLibrary, from the program's own folder
// and the system's, never from the working directory.
#include "platform/dynamiclibrary.h"

#include <QtGlobal>
#include <windows.h>

namespace platform {

const char sdlLibraryFile[] = "SDL2.dll";

void* openLibrary(const char* file)
{
    return ::LoadLibraryExA(file, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* librarySymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void* library)
{
    ::FreeLibrary(static_cast<HMODULE>(library));
}

bool isLibraryLoaded(const char* file)
{
    return ::GetModuleHandleA(file) != nullptr;
}

QString libraryError()
{
    const DWORD code = ::GetLastError();
    return code ? qt_error_string(int(code)) : QStringLiteral("Unknown error code");
}

} // namespace platform
