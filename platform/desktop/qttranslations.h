// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (a field's context menu: undo, cut, copy, paste…) in the
// language of the desktop, from Qt's translation of its base module
// (qtbase_<language>.qm in Qt's translations folder). Texts the program
// writes itself never change, and the layout keeps running left to right
// whatever the language. Nothing is read for the C locale or English.
// Returns whether a translation was installed; without one, Qt's texts stay
// in English.

#include <QLocale>

namespace platform {

bool loadQtTranslations(const QLocale& locale = QLocale::system());

} // namespace platform
