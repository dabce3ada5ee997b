// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: regular files opened as handles, refused when they are no disk file.
#include "platform/regularfile.h"

#include "platform/filehandle_win.h"

#include <cerrno>

namespace platform {

namespace {

// The system's last error as the errno value the readers' callers log.
int errnoOfLastError()
{
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    default: return EIO;
    }
}

} // namespace

FileHandle openRegularFile(const QString& path, DWORD access, DWORD share, DWORD disposition)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened at all.
    FileHandle file(::CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.isOpen() && ::GetFileType(file.get()) != FILE_TYPE_DISK) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return file;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes)
{
    const FileHandle file = openRegularFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    LARGE_INTEGER size{};
    if (!file.isOpen() || !::GetFileSizeEx(file.get(), &size)) {
        errno = errnoOfLastError();
        return std::nullopt;
    }
    // A file far too large is refused without reading it up to the limit first.
    if (size.QuadPart > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(size.QuadPart));
    char block[64 * 1024];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), block, sizeof block, &n, nullptr)) {
            errno = errnoOfLastError();
            return std::nullopt;
        }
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
