// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/fixedwindow.h"

#include <QWidget>

namespace platform {

void fixWindowSize(QWidget& window, int width, int height)
{
    window.setFixedSize(width, height);
    // Naming the buttons turns Qt's default set, maximize among them, off.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint);
}

} // namespace platform
