// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX: the results file as a file descriptor, which every POSIX system
// opens, reads, writes and cuts alike (resultsfileio_posix.cpp). Locking it
// against other recorders and making it durable is the system's own
// (resultsfilelock_posix.cpp) or, in the browser, the page's
// (resultsfilelock_web.cpp).

#include "halloffame/resultsfileio.h"
#include "system/filehandle.h"

namespace halloffame {

struct ResultsFile::System {
    platform::FileHandle file;
    int fd() const { return file.get(); }
};

} // namespace halloffame
