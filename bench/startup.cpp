// SPDX-License-Identifier: GPL-3.0-or-later
// The game's start-up as app/main.cpp does it, up to the start screen's first
// paint. The window is built at the design resolution, so that it has the
// bare window's client size on any screen.

#include "firstpaint.h"

#include "platform/clickguard.h"
#include "platform/devicepixels.h"
#include "platform/dialogs.h"
#include "platform/programfonts.h"
#include "platform/qttranslations.h"
#include "platform/soundstart.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[])
{
    const double entered = bench::msSinceProcessStart();
    platform::useDevicePixels();
    platform::useSystemTextRendering();
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    platform::loadQtTranslations();
    platform::ClickGuard::install();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavelira.Tavelira"));
    platform::programFontFamilies();
    const double ready = bench::msSinceProcessStart();
    TForm1 form(120);
    platform::startSoundAfterFirstPaint(form);
    return bench::runUntilFirstPaint(form, {entered, ready});
}
