// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results file "rez.txt": one Windows-1251 line per recorded reign, each ended
// by CR LF, only ever appended to. A byte 26 ends its text, as it did for the
// text files of the game's home system.

#include "halloffame/resultstext.h"

#include <QString>
#include <functional>

namespace halloffame {

// name, " - ", score, " очков за ", years, " лет" (no line end). An empty name is
// "Неизвестный". CR, LF, byte 26 and NUL become blanks, since a pasted line break
// would split the record and a byte 26 would let the next recording cut it off;
// every other character, a Tab included, is written as typed.
QString recordLine(const QString& name, qint32 score, qint32 years);

// Appends `line` and CR LF to the file at `path`, creating it if missing. A byte 26
// within the last 128 bytes is cut off first, with everything after it. The file is
// locked against other recorders (failing at once if one holds it) and the line is
// on the disk when this returns. Any failed step throws platform::EInOutError, and
// a write that fails (a full disk) leaves the file as it was before. The file
// must be a regular file with a write permission bit: anything else (a folder, a
// pipe, a device, a read-only file, a link that leads nowhere, which is never
// followed to create its target) is "File access denied", a missing folder on
// the way "Invalid filename". Failures are told in detail, for whoever
// turns it on, in the logging category "tavelira.halloffame".
void appendRecord(const QString& path, const QString& line);

// Reads the file up to its end or its first byte 26 and hands its lines, in
// file order, to `place`, once. Returns false, placing nothing, if no file of
// that name exists (a folder is none). A failed step throws
// platform::EInOutError, after handing on the lines read whole before it; a
// pipe or a device is "File access denied" and is never waited on. When the
// file does not fit in memory, hands on the whole lines that do, then throws
// std::bad_alloc.
bool readRecords(const QString& path, const std::function<void(ResultsLines)>& place);

} // namespace halloffame
