// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open handle of the system, owned alone and closed when it goes out of
// scope: POSIX's file descriptors and Windows' file handles
// (filehandle.h). `System` says what differs: the handle's type, the value
// that holds none, how one is closed, and how the system's last error is read
// and put back.

#include "system/result.h"

#include <utility>

namespace platform {

template <typename System>
class UniqueHandle {
public:
    using Handle = typename System::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { closeKeepingError(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            closeKeepingError();
            handle_ = other.release();
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    bool isOpen() const { return handle_ != System::none(); }
    Handle get() const { return handle_; }
    Handle release() { return std::exchange(handle_, System::none()); }
    // Closes now, failing with the system's reason. The handle is given up
    // either way.
    Result<void> close()
    {
        if (!System::close(release()))
            return Failure::ofSystem(int(System::lastError()));
        return {};
    }

private:
    // Closes without touching the last error, which may still tell a caller why a step failed.
    void closeKeepingError()
    {
        if (!isOpen())
            return;
        const auto saved = System::lastError();
        System::close(release());
        System::setLastError(saved);
    }

    Handle handle_ = System::none();
};

} // namespace platform
