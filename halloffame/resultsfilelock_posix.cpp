// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX: the results file locked with flock and made durable with fsync.
#include "halloffame/resultsfileio_posix.h"

#include <sys/file.h>
#include <unistd.h>

namespace halloffame {

void ResultsFile::lock() const
{
    if (::flock(system_->fd(), LOCK_EX | LOCK_NB) != 0)
        fail("locking against another recorder");
}

void ResultsFile::sync() const
{
    if (::fsync(system_->fd()) != 0)
        fail("writing to the disk");
}

} // namespace halloffame
