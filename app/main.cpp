// SPDX-License-Identifier: GPL-3.0-or-later
// Тавелира: a kingdom to rule for as many years as the player dares.

#include "platform/clickguard.h"
#include "platform/devicepixels.h"
#include "platform/dialogs.h"
#include "platform/programfonts.h"
#include "platform/qttranslations.h"
#include "platform/soundstart.h"
#include "ui/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The window scales its own layout to the screen's resolution.
    platform::useDevicePixels();
    // Text smoothed at every size, as the system's own programs draw it.
    platform::useSystemTextRendering();
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    // Qt's own menus in the desktop's language; the game's texts stay as they are.
    platform::loadQtTranslations();
    // A double click must not press a button its first click brought up.
    platform::ClickGuard::install();
    // Lets the desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavelira.Tavelira"));
    // The faces the program carries (on Windows), there before the window asks for one.
    platform::programFontFamilies();
    TForm1 Form1;
    // The sound back end is loaded once the window is up, not before.
    platform::startSoundAfterFirstPaint(Form1);
    Form1.show();
    return app.exec();
}
