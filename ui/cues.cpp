// SPDX-License-Identifier: GPL-3.0-or-later
// The cues: a sound and a clip for every step of the game. All clips share
// one tick counter, the position of the hidden progress bar; the timer stops
// whatever clip plays when that count reaches 40.

#include "ui/Unit1.h"

void TForm1::golos(const QString& path)
{
    MP1->Close();
    MP1->setFileName(path);
    MP1->Open();
    MP1->Play();
}

void TForm1::anim(const QString& path)
{
    Animate1->setFileName(path);
    Animate1->setActive(true);
    Timer1->setEnabled(true);
}

void TForm1::Timer1Timer(QObject*)
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    if (ProgressBar1->value() < ProgressBar1->maximum())
        return;
    Timer1->setEnabled(false);
    ProgressBar1->setValue(0);
    Animate1->Stop();
}
