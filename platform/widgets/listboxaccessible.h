// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told of a list box: a list whose children are its
// rows, each a list item read as the text it is drawn with, the current row
// focused and the chosen one selected. A row's object is made only when a
// reader asks for that row, and then kept for as long as the list lives: a
// list of millions of lines costs a reader only the rows it visited.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace platform {

// The accessible factory for TListBox (QAccessible::installFactory); null
// for any other object.
QAccessibleInterface* listBoxAccessible(const QString& className, QObject* object);

} // namespace platform
