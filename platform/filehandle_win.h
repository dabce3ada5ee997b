// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows: opening files that must be ordinary files as handles. A named pipe,
// a console or another device, or a folder put where the game expects a file
// is refused, so nothing waits on it or reads from it without end.

#include "platform/result.h"

#include <QString>
#include <utility>
#include <windows.h>

namespace platform {

// An open file handle, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        if (isOpen())
            ::CloseHandle(handle_);
    }
    FileHandle(FileHandle&& other) noexcept : handle_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            if (isOpen())
                ::CloseHandle(handle_);
            handle_ = other.release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    // Closes now, failing with the system's reason. The handle is given up
    // either way.
    Result<void> close()
    {
        if (!::CloseHandle(release()))
            return Failure::ofSystem(int(::GetLastError()));
        return {};
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Opens `path` with CreateFileW's `access`, `share` and `disposition`; once
// open, it must be a file on a disk. Fails with CreateFileW's own reason (its
// code from GetLastError), or with Failure::notRegularFile
// (ERROR_ACCESS_DENIED) for a folder, a pipe or a device.
Result<FileHandle> openRegularFile(const QString& path, DWORD access, DWORD share, DWORD disposition);

} // namespace platform
