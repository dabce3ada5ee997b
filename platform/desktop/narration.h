// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told besides a control's own text. A reader speaks
// the control that gets the focus: its name, its role, its description. What
// a window shows only in labels would never be heard. So the texts of labels
// are news: joined to the description of the control that gets the focus as
// they come, or, where the focus stays where it was, said at once (see
// announcer.h); each new text once. An in-place editor within an item view is
// told of as the view, which is what a reader presents.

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
// while it shows a text other than the one last heard, or once one of its
// labels is given a caption again (captionGiven), even the same one; a label
// shown again with the text already heard is no news. A text the focused
// control's own name already says is heard with it.
void tellNews(const QList<QList<QLabel*>>& groups);

// The label was given its caption: news once shown, even if heard before.
void captionGiven(QLabel* label);

// The text is news, said with the labels' news of the same step.
void announce(const QString& text);

// While a box is open, each of its controls has as its description the news
// the box opened with and what `context` gives for the box's title (nothing
// for none): what the window behind it shows that the question needs.
void describeBoxes(std::function<QString(const QString& title)> context);

} // namespace platform
