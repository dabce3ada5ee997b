// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX: opening files that must be ordinary files as file descriptors. A named
// pipe, a device, a socket or a folder put where the game expects a file would
// make the window wait for good on the open, or read without end: such a thing
// is refused before anything waits on it or reads from it.

#include "platform/result.h"

#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release();
    // Closes now, failing with close(2)'s reason. The descriptor is given
    // up either way.
    Result<void> close();

private:
    int fd_ = -1;
};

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
