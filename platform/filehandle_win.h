// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows: opening files that must be ordinary files as handles. A named pipe,
// a console or another device, or a folder put where the game expects a file
// is refused, so nothing waits on it or reads from it without end.

#include <QString>
#include <utility>
#include <windows.h>

namespace platform {

// An open file handle, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { closeKeepingError(); }
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            closeKeepingError();
            handle_ = other.release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    // Closes now; false with the system's last error set when the close
    // fails. The handle is given up either way.
    bool close() { return ::CloseHandle(release()) != 0; }

private:
    // Closes without touching the last error, which may still tell a caller why a step failed.
    void closeKeepingError()
    {
        if (!isOpen())
            return;
        const DWORD saved = ::GetLastError();
        ::CloseHandle(release());
        ::SetLastError(saved);
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens `path` with CreateFileW's `access`, `share` and `disposition`; once
// open, it must be a file on a disk. On failure the handle is not open and
// the system's last error tells why: CreateFileW's own reason (a folder is
// ERROR_ACCESS_DENIED), or ERROR_ACCESS_DENIED for a pipe or a device.
FileHandle openRegularFile(const QString& path, DWORD access, DWORD share, DWORD disposition);

} // namespace platform
