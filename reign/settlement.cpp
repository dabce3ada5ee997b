// The end of a trading year: births, pay, food, harvest and starvation, the
// year report, then the yearly investments turned into their bonuses.

#include "platform/random.h"
#include "reign/arithmetic.h"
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

    const qint32 P = kol[5];
    const qint32 S = kol[6];
    const qint32 L = kol[3];
    const qint32 births = Random(P);
    const qint32 pay = saturated(qint64(S) * 100);
    const qint32 eaten = saturated(qAbs(4 * qint64(P) - 5 * qint64(S)));
    const qint32 harvest = (L == 0 || P == 0) ? 0 : saturated(qint64(Random(saturated(qint64(L) + P))) * 10);

    kol[4] = saturated(qint64(kol[4]) + harvest - eaten);
    if (kol[4] <= 0) {
        kol[5] = 0;
        kol[6] = 0;
    }
    kol[1] = saturated(qint64(kol[1]) - pay);
    if (kol[1] <= 0)
        kol[6] = 0;
    kol[5] = saturated(qint64(kol[5]) + births);

    Label7->setCaption(QStringLiteral("Урожай    ") + number(harvest) + QStringLiteral(" тонн "));
    Label8->setCaption(QStringLiteral("Родилось  ") + number(births) + QStringLiteral(" крестьян"));
    Label9->setCaption(QStringLiteral("Жалованье ") + number(pay) + QStringLiteral(" буксиков"));
    Label10->setCaption(QStringLiteral("Съедено  ") + number(eaten) + QStringLiteral(" тонн"));
    Label11->setCaption(QStringLiteral("Без пищи и жалованья подданные гибнут !"));
    showAll({Label7, Label8, Label9, Label10, Label11, Button1, Button9});

    kol[5] = saturated(qint64(kol[5]) + bonus(kol[7], 1, 5));
    kol[4] = saturated(qint64(kol[4]) + bonus(kol[8], 10, 50));
    kol[3] = saturated(qint64(kol[3]) + bonus(kol[9], 10, 50));
    for (int r = 7; r <= 9; ++r) {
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
