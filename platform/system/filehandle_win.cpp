// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows: opening files that must be ordinary files as handles. A named pipe,
// a console or another device, or a folder put where the game expects a file
// is refused, so nothing waits on it or reads from it without end.

#include "platform/uniquehandle.h"

#include <QString>
#include <windows.h>

namespace platform {

// What a file handle is to UniqueHandle: a HANDLE, INVALID_HANDLE_VALUE for
// none, the system's last error.
struct WindowsFileHandle {
    using Handle = HANDLE;
    static Handle none() { return INVALID_HANDLE_VALUE; }
    // False with the system's last error set when CloseHandle fails.
    static bool close(HANDLE handle) { return ::CloseHandle(handle) != 0; }
    static DWORD lastError() { return ::GetLastError(); }
    static void setLastError(DWORD error) { ::SetLastError(error); }
};

// An open file handle, closed when it goes out of scope.
using FileHandle = UniqueHandle<WindowsFileHandle>;

// Opens `path` with CreateFileW's `access`, `share` and `disposition`; once
// open, it must be a file on a disk. Fails with CreateFileW's own reason (its
// code from GetLastError), or with Failure::notRegularFile
// (ERROR_ACCESS_DENIED) for a folder, a pipe or a device.
Result<FileHandle> openRegularFile(const QString& path, DWORD access, DWORD share, DWORD disposition);

} // namespace platform
