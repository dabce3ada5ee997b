// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the error box's texts for errno's codes, the ones the game's texts
// were written for.
#include "system/errors.h"

#include <cerrno>

namespace platform {

EInOutError EInOutError::fromSystemError(int e)
{
    switch (e) {
    case ENOENT: return {QStringLiteral("File not found"), e};
    case ENOTDIR:
    case ENAMETOOLONG: return {QStringLiteral("Invalid filename"), e};
    case EMFILE:
    case ENFILE: return {QStringLiteral("Too many open files"), e};
    case EACCES:
    case EISDIR: // a folder where a file is opened, refused as the home system refuses it
    case EPERM:
    case EROFS: return {QStringLiteral("File access denied"), e};
    default: return {QStringLiteral("I/O error %1").arg(e), e};
    }
}

} // namespace platform
