// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: libraries loaded with dlopen.
#include "platform/dynamiclibrary.h"

#include <dlfcn.h>

namespace platform {

const char sdlLibraryFile[] = "libSDL2-2.0.so.0";

void* openLibrary(const char* file)
{
    // RTLD_NOW makes an unresolved symbol fail here, not at a later call; RTLD_LOCAL keeps the
    // library's names from libraries loaded afterwards.
    return ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name)
{
    return ::dlsym(library, name);
}

void closeLibrary(void* library)
{
    ::dlclose(library);
}

bool isLibraryLoaded(const char* file)
{
    // RTLD_NOLOAD gives a handle only for a resident library, but counts as a reference, which
    // dlclose gives back.
    void* library = ::dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

QString libraryError()
{
    const char* text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("Unknown error code");
}

} // namespace platform
