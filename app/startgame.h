// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's start, as the program makes it and the benchmarks measure it.

#include <QApplication>
#include <memory>

class TForm1;

namespace game {

// The application, set up for the game before its window is made: the
// window lays itself out for the screen's resolution, on a Wayland desktop
// it goes through XWayland where there is one (`platform/desktop/windowsystem.h`),
// its caption reads right under any locale, the boxes carry the game's title,
// Qt's own texts are in the desktop's language, a double click never presses
// a button its first click brought up, and the desktop can match the window
// to its menu entry; a write past a file size limit fails rather than ending
// the program. `argc` must outlive the application.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);
// The window readied to be shown: the sound back end loads once it is up,
// not before.
void readyWindow(TForm1& form);

} // namespace game
