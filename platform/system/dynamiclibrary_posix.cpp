// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: libraries loaded with dlopen.
#include "system/dynamiclibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// `address`, or the failure dlerror tells of.
Result<void*> found(void* address)
{
    if (address)
        return address;
    const char* text = ::dlerror();
    return Failure(text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown error code"));
}

} // namespace

const char sdlLibraryFile[] = "libSDL2-2.0.so.0";

Result<void*> openLibrary(const char* file)
{
    return found(::dlopen(file, RTLD_NOW | RTLD_LOCAL));
}

Result<void*> librarySymbol(void* library, const char* name)
{
    ::dlerror(); // an earlier failure is not this one's
    return found(::dlsym(library, name));
}

void closeLibrary(void* library)
{
    ::dlclose(library);
}

bool isLibraryLoaded(const char* file)
{
    void* library = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

} // namespace platform
