// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hall list's type-to-find over the results file's bytes: the next line
// that begins with the letters typed, found by a scan of the bytes that
// decodes no line, so that it costs a few milliseconds over millions of lines.

#include "halloffame/resultstext.h"

#include <QStringView>

namespace halloffame {

// The first of lines [from, to) of `lines` whose text begins with `prefix`,
// letter case aside as Qt's case-insensitive comparison sets it aside (each
// character folded), a lone LF counting as the blank the list draws for it;
// -1 when none does, or `prefix` is empty. A system without the code page
// throws std::system_error.
qsizetype findLineStart(const ResultsLines& lines, QStringView prefix, qsizetype from, qsizetype to);

} // namespace halloffame
