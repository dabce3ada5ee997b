// SPDX-License-Identifier: GPL-3.0-or-later
// Тавелира: a kingdom to rule for as many years as the player dares.

#include "app/startgame.h"
#include "ui/Unit1.h"

int main(int argc, char* argv[])
{
    const auto app = game::startApplication(argc, argv);
    TForm1 Form1;
    game::readyWindow(Form1);
    Form1.show();
    return app->exec();
}
