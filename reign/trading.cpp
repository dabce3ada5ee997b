// SPDX-License-Identifier: GPL-3.0-or-later
// The market: the chosen row bought and sold against the treasury at this
// year's price, and the entry field that takes only digits.

#include "reign/arithmetic.h"
#include "reign/messages.h"
#include "system/numberentry.h"
#include "ui/Unit1.h"
#include "ui/cues.h"
#include "widgets/dialogs.h"

using cues::refusalSound;
using cues::shortageSound;
using reign::fits;
using reign::notEnoughMoney;
using reign::saturated;

namespace {

// The two "don't play the fool" warnings differ by one blank before
// "В Е Л И Ч Е С Т В О": both are the game's own texts, each as given.
const QString filterWarning = QStringLiteral("В А Ш Е    В Е Л И Ч Е С Т В О !\r      Н Е       Д У Р И Т Е !");
const QString rowOneRefusal = QStringLiteral("В А Ш Е     В Е Л И Ч Е С Т В О !\r      Н Е       Д У Р И Т Е !");
const QString notEnoughStock = QStringLiteral(
    "В А Ш Е           В Е Л И Ч Е С Т В О !\rВ    королевстве   столько   нет !");

} // namespace

void TForm1::Edit1KeyPress(QObject*, QChar& Key)
{
    if (Key >= u'0' && Key <= u'9')
        return;
    Key = QChar(27);
    golos(refusalSound);
    platform::showWarning(filterWarning);
    Edit1->clear();
}

qint32 TForm1::tradeQuantity()
{
    if (Edit1->text().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    return platform::numberEntry(Edit1->text()).value_or(0);
}

// Money cannot be traded; neither can sums the kingdom's books cannot hold.
void TForm1::refuseEntry()
{
    golos(refusalSound);
    platform::showWarning(rowOneRefusal);
    Edit1->clear();
}

// Buying pays the whole lot from the treasury, if it holds that much;
// selling pays it in, if the chosen row holds that many.
void TForm1::trade(bool buying)
{
    const qint32 quantity = tradeQuantity();
    const qint64 amount = qint64(quantity) * cena[stroka];
    if (stroka == Money) {
        refuseEntry();
        return;
    }
    if (buying ? amount > kol[Money] : quantity > kol[stroka]) {
        golos(shortageSound);
        Edit1->clear();
        platform::showWarning(buying ? notEnoughMoney : notEnoughStock);
    } else {
        const int sign = buying ? 1 : -1;
        const qint64 treasury = kol[Money] - sign * amount;
        const qint64 holding = kol[stroka] + sign * qint64(quantity);
        if (!fits(treasury) || !fits(holding)) {
            refuseEntry();
            return;
        }
        kol[Money] = qint32(treasury);
        kol[stroka] = qint32(holding);
        stoim[stroka] = saturated(qint64(kol[stroka]) * cena[stroka]);
    }
    tablica(Science);
    Edit1->clear();
}

void TForm1::Button11Click(QObject*)
{
    trade(true);
}

void TForm1::Button12Click(QObject*)
{
    trade(false);
}
