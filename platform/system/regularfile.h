// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading files that must be ordinary files. A named pipe, a device, a socket
// or a folder put where the game expects a file would make the window wait
// for good on the open, or read without end: such a thing is refused before
// anything waits on it or reads from it. POSIX and Windows each have a side
// (regularfile_posix.cpp, regularfile_win.cpp).

#include "system/result.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The whole of the regular file at `path` (a path of this system, already
// resolved). Fails with the system's reason when it cannot be opened or
// read, with Failure::notRegularFile for a pipe, a device, a socket or a
// folder, and with Failure::largerThan when it holds more than `maxBytes`
// (a file that says so from the start is not read at all).
Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

} // namespace platform
