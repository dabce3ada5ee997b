// SPDX-License-Identifier: GPL-3.0-or-later
// The game's start-up, app/startgame.h's as app/main.cpp makes it, up to the start screen's first
// paint. The window is built at the design resolution, so that it has the
// bare window's client size on any screen.

#include "firstpaint.h"

#include "app/startgame.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[])
{
    const double entered = bench::msSinceProcessStart();
    const auto app = game::startApplication(argc, argv);
    const double ready = bench::msSinceProcessStart();
    TForm1 form(120);
    game::readyWindow(form);
    return bench::runUntilFirstPaint(form, {entered, ready});
}
