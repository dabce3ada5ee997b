// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: regular files opened as handles, refused when they are no disk file.
#include "platform/regularfile.h"

#include "platform/boundedread.h"
#include "platform/filehandle_win.h"

namespace platform {

namespace {

// Opens a path as a handle, turns away what is no disk file, and reads the rest whole.
// readRegularFile passes on a failure of openRegularFile, then gives readBounded the file's size
// and a callback that reads one piece per call.
Failure lastSystemFailure()
{
    return Failure::ofSystem(int(::GetLastError()));
}

bool isFolder(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

Result<FileHandle> openRegularFile(const QString& path, DWORD access, DWORD share, DWORD disposition)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened at all.
    FileHandle file(::CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen()) {
        // Kept before the question whether it is a folder, which sets its own.
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && isFolder(path))
            return Failure::notRegularFile(ERROR_ACCESS_DENIED);
        return Failure::ofSystem(int(error));
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return Failure::notRegularFile(ERROR_ACCESS_DENIED);
    return file;
}

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    // Sharing for writing lets the open succeed while another program is writing the file.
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
        // At the end of the file ReadFile succeeds with n at 0.
        return qsizetype(n);
    });
}

} // namespace platform
