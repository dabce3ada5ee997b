// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a trading year: births, pay, food, harvest and starvation, the
// year report, then the yearly investments turned into their bonuses.

#include "reign/arithmetic.h"
#include "system/random.h"
#include "ui/Unit1.h"

using platform::Random;
using reign::number;
using reign::saturated;

namespace {

// What an investment brings: nothing below 100, then by hundreds, and the
// top band from 400 on.
qint32 bonus(qint32 holding, qint32 perBand, qint32 top)
{
    if (holding < 100)
        return 0;
    if (holding >= 400)
        return top;
    return holding / 100 * perBand;
}

} // namespace

void TForm1::Button10Click(QObject*)
{
    hideAll({SG1, Label1, Label2, Label3, Edit1, Button11, Button12, Button10});

    // The year's figures come from the holdings as the year closes.
    const qint32 peasants = kol[Peasants];
    const qint32 soldiers = kol[Soldiers];
    const qint32 land = kol[Land];
    const qint32 births = Random(peasants);
    const qint32 pay = saturated(qint64(soldiers) * 100);
    const qint32 eaten = saturated(qAbs(4 * qint64(peasants) - 5 * qint64(soldiers)));
    const qint32 harvest = (land == 0 || peasants == 0)
                               ? 0
                               : saturated(qint64(Random(saturated(qint64(land) + peasants))) * 10);

    kol[Food] = saturated(qint64(kol[Food]) + harvest - eaten);
    if (kol[Food] <= 0) {
        kol[Peasants] = 0;
        kol[Soldiers] = 0;
    }
    kol[Money] = saturated(qint64(kol[Money]) - pay);
    if (kol[Money] <= 0)
        kol[Soldiers] = 0;
    kol[Peasants] = saturated(qint64(kol[Peasants]) + births);

    Label7->setCaption(QStringLiteral("Урожай    ") + number(harvest) + QStringLiteral(" тонн "));
    Label8->setCaption(QStringLiteral("Родилось  ") + number(births) + QStringLiteral(" крестьян"));
    Label9->setCaption(QStringLiteral("Жалованье ") + number(pay) + QStringLiteral(" буксиков"));
    Label10->setCaption(QStringLiteral("Съедено  ") + number(eaten) + QStringLiteral(" тонн"));
    Label11->setCaption(QStringLiteral("Без пищи и жалованья подданные гибнут !"));
    showAll({Label7, Label8, Label9, Label10, Label11, Button1, Button9});

    kol[Peasants] = saturated(qint64(kol[Peasants]) + bonus(kol[Social], 1, 5));
    kol[Food] = saturated(qint64(kol[Food]) + bonus(kol[Production], 10, 50));
    kol[Land] = saturated(qint64(kol[Land]) + bonus(kol[Science], 10, 50));
    for (int r = Social; r <= Science; ++r) {
        cena[r] = 1;
        kol[r] = 0;
        stoim[r] = 0;
    }
}

void TForm1::Button1Click(QObject*)
{
    hideAll({Label7, Label8, Label9, Label10, Label11, Button1});
    prikol();
}
