// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's keyboard as on the original desktop: Enter clicks the focused
// push button, though no button is the window's default; and when the
// focused control is hidden, the focus goes to the first shown control of the
// tab order, so the keys always reach something.

#include <QList>

class QWidget;

namespace platform {

// Lives as long as the window; tabOrder holds the window's controls. Called
// again for the same window, as its controls are made, the tab order given
// last is the one followed.
void keepKeyboardInReach(QWidget* window, const QList<QWidget*>& tabOrder);

} // namespace platform
