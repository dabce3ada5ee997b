// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error classes that handlers raise and the event loop shows in the error box.

#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A sound that cannot be opened or played.
class EMCIDeviceError : public Exception {
    using Exception::Exception;
};

// The system ran out of something it hands out, such as timers.
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// A failed step on a file; carries the system's error code.
class EInOutError : public Exception {
public:
    EInOutError(QString message, int errorCode);
    // The message that goes with the system's error code (errno on POSIX,
    // errors_posix.cpp; GetLastError on Windows, errors_win.cpp): the four
    // the game names, else "I/O error N".
    static EInOutError fromSystemError(int code);
    int errorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

} // namespace platform
