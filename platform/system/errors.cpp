// SPDX-License-Identifier: GPL-3.0-or-later
// The error classes. The texts for the system's error codes are each side's
// (errors_posix.cpp, errors_win.cpp).
#include "system/errors.h"

namespace platform {

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString())
{
}

EInOutError::EInOutError(QString message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode)
{
}

} // namespace platform
