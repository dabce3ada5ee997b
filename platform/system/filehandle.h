// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX: opening files that must be ordinary files as file descriptors. A named
// pipe, a device, a socket or a folder put where the game expects a file would
// make the window wait for good on the open, or read without end: such a thing
// is refused before anything waits on it or reads from it.

#include "platform/uniquehandle.h"

#include <QString>
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// What a file descriptor is to UniqueHandle: an int, -1 for none, errno.
struct PosixDescriptor {
    using Handle = int;
    static constexpr int none() { return -1; }
    static bool close(int fd); // false with errno set when close(2) fails
    static int lastError() { return errno; }
    static void setLastError(int error) { errno = error; }
};

// An open file descriptor, closed when it goes out of scope.
using FileDescriptor = UniqueHandle<PosixDescriptor>;

// Opens `path` (a path of this system, already resolved) with open(2)'s
// `flags` and `mode`, following links, so that the open itself never waits:
// once open, the file must be a regular file, and `st` holds what fstat(2)
// said of it. Fails with open(2)'s own reason (EISDIR for a folder opened
// for writing), or with Failure::notRegularFile (EACCES) when the path names
// a pipe, a device, a socket or a folder.
Result<FileDescriptor> openRegularFile(const QString& path, int flags, mode_t mode, struct stat& st);
inline Result<FileDescriptor> openRegularFile(const QString& path, int flags, mode_t mode = 0666)
{
    struct stat st {};
    return openRegularFile(path, flags, mode, st);
}

} // namespace platform
