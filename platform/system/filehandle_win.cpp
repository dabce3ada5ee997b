// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: files that must be ordinary files opened as handles, refused when
// they are no disk file.
#include "system/filehandle.h"

namespace platform {

namespace {

bool isFolder(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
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

} // namespace platform
