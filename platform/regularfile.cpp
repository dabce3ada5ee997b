// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release()
{
    return std::exchange(fd_, -1);
}

bool FileDescriptor::close()
{
    return ::close(release()) == 0;
}

FileDescriptor openRegularFile(const QString& path, int flags, mode_t mode)
{
    // Non-blocking, so a pipe with no writer (or no reader) cannot hold up the open.
    FileDescriptor file(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode));
    if (!file.isOpen()) {
        // What a pipe with no reader and a socket answer to a non-blocking open.
        if (errno == ENXIO)
            errno = EACCES;
        return file;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode)) {
        errno = EACCES;
        return {};
    }
    // Back to ordinary reads and writes; on a regular file they never waited anyway.
    const int status = ::fcntl(file.get(), F_GETFL);
    if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    const FileDescriptor file = openRegularFile(path, O_RDONLY);
    if (!file.isOpen())
        return std::nullopt;
    // A file far too large is refused without reading it up to the limit first.
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return std::nullopt;
    if (st.st_size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes;
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        // A file still growing past the limit is refused like one that was too large from the start.
        if (bytes.size() + n > maxBytes) {
            errno = EFBIG;
            return std::nullopt;
        }
        bytes.append(block, n);
    }
}

} // namespace platform
