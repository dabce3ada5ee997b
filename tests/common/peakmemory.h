// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The peak memory of a test's child process, as the child itself reads it:
// its own high-water mark (VmHWM), not getrusage's ru_maxrss, which in a
// child of a large parent reports the parent's peak from before the exec.

#include <QByteArray>
#include <QFile>

namespace peakmemory {

// This process's peak resident memory in kilobytes; -1 when
// /proc/self/status cannot be read or holds no VmHWM line.
inline qint64 ownPeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

} // namespace peakmemory
