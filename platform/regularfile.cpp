// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: reading a regular file through a descriptor that never waited on its open.
#include "platform/regularfile.h"

#include "platform/filedescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    struct stat st {};
    const FileDescriptor file = openRegularFile(path, O_RDONLY, 0666, st);
    if (!file.isOpen())
        return std::nullopt;
    // A file far too large is refused without reading it up to the limit first.
    if (st.st_size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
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
