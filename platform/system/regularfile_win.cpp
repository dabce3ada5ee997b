// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: reading a regular file through a handle opened only on a disk file.
#include "system/regularfile.h"

#include "system/boundedread.h"
#include "system/filehandle.h"

namespace platform {

namespace {

Failure lastSystemFailure()
{
    return Failure::ofSystem(int(::GetLastError()));
}

} // namespace

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    const Result<FileHandle> file = openRegularFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    OPEN_EXISTING);
    if (!file)
        return file.failure();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file->get(), &size))
        return lastSystemFailure();
    return readBounded(size.QuadPart, maxBytes, [&file](char* into, qsizetype most) -> Result<qsizetype> {
        DWORD n = 0;
        if (!::ReadFile(file->get(), into, DWORD(most), &n, nullptr))
            return lastSystemFailure();
        return qsizetype(n);
    });
}

} // namespace platform
