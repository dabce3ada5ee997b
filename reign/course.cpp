// SPDX-License-Identifier: GPL-3.0-or-later
// The course of a reign: its length, the endowment, the opening of every
// trading year, the move to the next year and the final score.

#include "reign/arithmetic.h"
#include "system/numberentry.h"
#include "system/random.h"
#include "ui/Unit1.h"
#include "ui/cues.h"
#include "widgets/dialogs.h"

#include <array>

using platform::Random;
using reign::number;
using reign::saturated;

namespace {

const QString leaveQuestion = QStringLiteral("В А Ш Е       В Е Л И Ч Е С Т В О ,\r Желаете      покинуть      нас ?");

} // namespace

void TForm1::Button13Click(QObject*)
{
    Edit1->setFocus();
    if (Edit1->text().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    if (const auto length = platform::numberEntry(Edit1->text())) {
        predel = *length;
        srok = *length;
    } else {
        predel = 0;
    }
    // The length is tested before 1200 is added: 0 never starts a reign.
    if (predel == 0) {
        if (platform::confirm(leaveQuestion, platform::DialogButtons::YesNo) == platform::ModalResult::No) {
            Edit1->clear();
            return;
        }
        close();
        return;
    }
    predel = saturated(qint64(predel) + 1200);
    hideAll({Edit1, Button13, Image1});
    Animate1->show();
    nach();
    delec();
}

void TForm1::nach()
{
    Label3->setCaption(QStringLiteral("Ваш первоначальный капитал:"));
    Label4->show();
    Label5->show();
    SG1->show();
    platform::Randomize();

    kol[Money] = Random(10000);
    writeNumber(1, Money, kol[Money]);
    writeNumber(3, Money, kol[Money]);
    const std::array<int, Soldiers + 1> bounds = {0, 0, 3, 8, 400, 5, 5}; // by row, Gold to Soldiers
    for (int r = Gold; r <= Soldiers; ++r) {
        kol[r] = Random(bounds[r]);
        writeNumber(1, r, kol[r]);
    }
    for (int r = Social; r <= Science; ++r) {
        cena[r] = 1;
        kol[r] = 0;
        stoim[r] = 0;
        writeNumber(3, r, 0);
        writeNumber(1, r, 0);
    }
    // Writing the money row's label loads the grid's editor: the row choice
    // starts on the money row.
    writeHeadings();
}

void TForm1::delec()
{
    if (kol[Money] < 0)
        kol[Money] = 0;
    golos(cues::openingSound);
    anim(cues::tradingClip);

    BitBtn2->hide();
    showAll({Label1, Label2, Edit1, Button11, Button12, Button10});
    Edit1->clear();

    cena[Gold] = 700 + Random(200);
    cena[Land] = 300 + Random(200);
    cena[Food] = 150 + Random(100);
    cena[Peasants] = 50 + Random(100);
    cena[Soldiers] = 100 + Random(100);
    tablica(Soldiers);
}

void TForm1::BitBtn1Click(QObject*)
{
    god = saturated(qint64(god) + 1);
    if (god < predel)
        delec();
    else
        konec();
    Label4->setCaption(number(god));
    BitBtn1->hide();
}

void TForm1::konec()
{
    BitBtn2->show();
    Label6->setCaption(QStringLiteral("До новых встреч !"));
    Label6->show();
    Label3->show();
    ochki = saturated(qint64(kol[Money]) + 10 * qint64(kol[Gold]) + 4 * qint64(kol[Land]) + 2 * qint64(kol[Food])
                      + 10 * qint64(kol[Peasants]) + 10 * qint64(kol[Soldiers]));
    Label3->setCaption(QStringLiteral("ВАШЕ ВЕЛИЧЕСТВО, Вы набрали   ") + number(ochki) + QStringLiteral(" очков за ")
                       + number(srok) + QStringLiteral(" лет"));
    Button9->hide();
    tablica(Science);
    BitBtn3->show();
    // The hall is the player's next step: the focus leaving the hidden
    // "ДАЛЬШЕ" must not fall on "Выход", whose one key ends the program.
    BitBtn3->setFocus();
}
