// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window of the game's client size: the yardstick the game's
// start-up and memory are measured against.

#include "firstpaint.h"

int main(int argc, char* argv[])
{
    const double entered = bench::msSinceProcessStart();
    QApplication app(argc, argv);
    const double ready = bench::msSinceProcessStart();
    QWidget window;
    window.setFixedSize(798, 534);
    return bench::runUntilFirstPaint(window, {entered, ready});
}
