// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startgame.h"

#include "desktop/devicepixels.h"
#include "desktop/programfonts.h"
#include "desktop/qttranslations.h"
#include "desktop/windowsystem.h"
#include "ui/Unit1.h"
#include "widgets/clickguard.h"
#include "widgets/dialogs.h"
#include "widgets/soundstart.h"

#include <csignal>

namespace game {

std::unique_ptr<QApplication> startApplication(int& argc, char** argv)
{
    platform::useDevicePixels(); // before the application: Qt reads it once
    platform::useSystemTextRendering();
    platform::preferFramedWindows(); // before the application: it picks its platform
#ifdef SIGXFSZ
    // Under a file size limit the write that crosses it then fails (EFBIG),
    // and the results file takes the part written back, where the signal
    // would end the game in the middle of a record.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    auto app = std::make_unique<QApplication>(argc, argv);
    platform::useUtf8Characters(); // after the application: it sets the locale
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    platform::loadQtTranslations();
    platform::ClickGuard::install();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavelira.Tavelira"));
    // The faces the program carries (on Windows), there before the window asks for one.
    platform::programFontFamilies();
    return app;
}

void readyWindow(TForm1& form)
{
    platform::startSoundAfterFirstPaint(form);
}

} // namespace game
