// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: files that must be ordinary files opened as descriptors that never
// waited on their open.
#include "system/filehandle.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool PosixDescriptor::close(int fd)
{
    return ::close(fd) == 0;
}

Result<FileHandle> openRegularFile(const QString& path, int flags, mode_t mode, struct stat& st)
{
    // Non-blocking, so a pipe with no writer (or no reader) cannot hold up the open.
    FileHandle file(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode));
    if (!file.isOpen()) {
        // ENXIO: what a pipe with no reader and a socket answer to a non-blocking open.
        if (errno == ENXIO)
            return Failure::notRegularFile(EACCES);
        return Failure::ofSystem(errno);
    }
    if (::fstat(file.get(), &st) != 0)
        return Failure::ofSystem(errno);
    if (!S_ISREG(st.st_mode))
        return Failure::notRegularFile(EACCES);
    // Back to ordinary reads and writes; on a regular file they never waited anyway.
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return Failure::ofSystem(errno);
    return file;
}

} // namespace platform
