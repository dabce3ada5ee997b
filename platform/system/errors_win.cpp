// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the error box's texts for the system's own error codes, the ones
// the game's texts were written for.
#include "system/errors.h"

#include <windows.h>

namespace platform {

EInOutError EInOutError::fromSystemError(int e)
{
    switch (e) {
    case ERROR_FILE_NOT_FOUND: return {QStringLiteral("File not found"), e};
    case ERROR_PATH_NOT_FOUND: return {QStringLiteral("Invalid filename"), e};
    case ERROR_TOO_MANY_OPEN_FILES: return {QStringLiteral("Too many open files"), e};
    case ERROR_ACCESS_DENIED: return {QStringLiteral("File access denied"), e};
    default: return {QStringLiteral("I/O error %1").arg(e), e};
    }
}

} // namespace platform
