// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: libraries loaded with LoadLibrary, from the program's own folder
// and the system's, never from the working directory.
#include "system/dynamiclibrary.h"

#include <QtGlobal>
#include <windows.h>

namespace platform {

namespace {

// `address`, or the failure the system's last error tells of.
Result<void*> found(void* address)
{
    if (address)
        return address;
    const DWORD code = ::GetLastError();
    return code ? Failure::ofSystem(int(code)) : Failure(QStringLiteral("Unknown error code"));
}

} // namespace

const char sdlLibraryFile[] = "SDL2.dll";

Result<void*> openLibrary(const char* file)
{
    return found(::LoadLibraryExA(file, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
}

Result<void*> librarySymbol(void* library, const char* name)
{
    return found(reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

void closeLibrary(void* library)
{
    ::FreeLibrary(static_cast<HMODULE>(library));
}

bool isLibraryLoaded(const char* file)
{
    return ::GetModuleHandleA(file) != nullptr;
}

} // namespace platform
