// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening files that must be ordinary files, as the system's own handles: a
// file descriptor on POSIX (filehandle_posix.cpp), a file handle on Windows
// (filehandle_win.cpp). A named pipe, a device, a socket or a folder put where
// the game expects a file would make the window wait for good on the open, or
// read without end: such a thing is refused before anything waits on it or
// reads from it. The opens take each system's own flags, so each side declares
// its own.

#include "system/uniquehandle.h"

#include <QString>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace platform {

#ifdef _WIN32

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

#else

// What a file descriptor is to UniqueHandle: an int, -1 for none, errno.
struct PosixDescriptor {
    using Handle = int;
    static constexpr int none() { return -1; }
    static bool close(int fd); // false with errno set when close(2) fails
    static int lastError() { return errno; }
    static void setLastError(int error) { errno = error; }
};

// An open file descriptor, closed when it goes out of scope.
using FileHandle = UniqueHandle<PosixDescriptor>;

// Opens `path` (a path of this system, already resolved) with open(2)'s
// `flags` and `mode`, following links, so that the open itself never waits:
// once open, the file must be a regular file, and `st` holds what fstat(2)
// said of it. Fails with open(2)'s own reason (EISDIR for a folder opened
// for writing), or with Failure::notRegularFile (EACCES) when the path names
// a pipe, a device, a socket or a folder.
Result<FileHandle> openRegularFile(const QString& path, int flags, mode_t mode, struct stat& st);
inline Result<FileHandle> openRegularFile(const QString& path, int flags, mode_t mode = 0666)
{
    struct stat st {};
    return openRegularFile(path, flags, mode, st);
}

#endif

} // namespace platform
