// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told beside Qt's own events: a text said at once,
// and changes it must not hear.
//
// A text said by a screen reader at once, while the focus stays where it is.
// Qt 6.4 has no announcement, and tells of a changed name or description
// without the new text, which Orca 43 then cannot say; what Orca does say at
// once is a notification being shown. So the text is shown as an invisible
// notification object of the window: nothing appears on the screen. Without
// a reader it costs an event that nobody hears.

#include <QAccessible>
#include <QString>

class QWidget;

namespace platform {

// A screen reader says `text` at once, as a notification of `window`.
void sayNow(QWidget* window, const QString& text);

// While one lives, what the controls tell a screen reader goes to nobody: for
// changes a reader would take amiss, such as a hidden grid's current cell,
// which Qt 6.4 tells of as the focus, or a field's caret set up before its
// box is shown, which Orca 43 takes for the focus and then stays silent on
// the box. Not nested across threads; the GUI thread only.
class Unheard {
public:
    Unheard();
    ~Unheard();
    Unheard(const Unheard&) = delete;
    Unheard& operator=(const Unheard&) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

} // namespace platform
