// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: reading a regular file through a descriptor that never waited on its open.
#include "system/regularfile.h"

#include "system/boundedread.h"
#include "system/filehandle.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    struct stat st {};
    const Result<FileHandle> file = openRegularFile(path, O_RDONLY, 0666, st);
    if (!file)
        return file.failure();
    return readBounded(st.st_size, maxBytes, [&file](char* into, qsizetype most) -> Result<qsizetype> {
        for (;;) {
            const ssize_t n = ::read(file->get(), into, size_t(most));
            if (n >= 0)
                return qsizetype(n);
            if (errno != EINTR)
                return Failure::ofSystem(errno);
        }
    });
}

} // namespace platform
