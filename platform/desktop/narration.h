// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told besides a control's own text. A reader speaks
// the control that gets the focus: its name, its role, its description. What
// a window shows only in labels would never be heard; Qt 6.4 has no call
// that announces a text, and tells of a changed name or description without
// the new text, which Orca 43 then cannot say. So the texts of labels reach
// the reader as the name or the description of the control that next gets
// the focus, in the window or in a box over it; each new text once. An
// in-place editor within an item view is told of as the view, which is what
// a reader presents.

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace platform {

// A letter-spaced text in plain words, so that a reader does not spell it:
// "В А Ш Е    В Е Л И Ч Е С Т В О !" reads "ВАШЕ ВЕЛИЧЕСТВО!". Runs of blanks
// and line breaks become one blank.
QString plainWords(const QString& text);

// The control's accessible name is what `name` gives, worked out afresh each
// time the control gets the focus.
void nameAfter(QWidget* control, std::function<QString()> name);

// Labels whose texts are news. Each group of labels is read as one text (a
// number and its unit): their shown texts, in plain words. A group is news
// when one of its labels is shown or its text differs from the one last
// heard; the control that gets the focus then has the news in its accessible
// description, and keeps it until the focus leaves it. A text the control's
// own name already says is heard with it.
void tellNews(const QList<QList<QLabel*>>& groups);

// The text said on the control that has the focus: it joins the control's
// accessible name until the focus leaves it, and is news for the control
// that gets the focus next (a reader may not say a changed name at once);
// nothing without a focused control.
void announce(const QString& text);

} // namespace platform
