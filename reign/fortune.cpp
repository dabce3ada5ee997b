// SPDX-License-Identifier: GPL-3.0-or-later
// The fortune event that ends every year: a war, the wife's or the
// daughter's request, an investment offer or an inheritance.

#include "reign/arithmetic.h"
#include "reign/messages.h"
#include "system/numberentry.h"
#include "system/random.h"
#include "system/rounding.h"
#include "ui/Unit1.h"
#include "ui/cues.h"
#include "widgets/dialogs.h"

using cues::shortageSound;
using platform::confirm;
using platform::DialogButtons;
using platform::ModalResult;
using platform::Random;
using platform::Randomize;
using reign::notEnoughMoney;
using reign::number;
using reign::saturated;

namespace {

// Plays out the one event that closes a year. prikol draws a number and calls one of the five
// handlers, which announces itself with a clip and a sound, asks the player through modal dialogs
// and changes the holdings in kol directly. The ledger grid is on show only while the player
// decides. Every path ends by showing BitBtn1, whose click opens the next year or ends the reign,
// so a new path must show it too.
const QString warQuestion = QStringLiteral(
    "В А Ш Е       В Е Л И Ч Е С Т В О ,\r      н а ч а л а с ь   в о й н а !\rБудете   собирать   войско ?");
const QString wifeQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\rжена просит денег на развлечения !\r  Б у д е т е      д а в а т ь ?");
const QString daughterQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\rдочь просит денег на приданное !\r  Б у д е т е      д а в а т ь ?");
const QString inheritanceQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\r Вы    получили      наследство  !\r  Б у д е т е      б р а т ь ?");
const QString notEnoughMoneyWithTax = notEnoughMoney + QStringLiteral(" (с налогом)");

const QString defeat = QStringLiteral("ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !");
const QString victory = QStringLiteral("ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !");

// An amount typed into an input box; anything that is no number is 0.
qint32 enteredAmount(const QString& caption, const QString& prompt)
{
    return platform::numberEntry(platform::InputBox(caption, prompt, QString())).value_or(0);
}

} // namespace

// The draw gives 0 to 5: 0 and 1 both lead to war, a chance of 2 in 6, and 2 to 5 have 1 in 6
// each, with 5 falling to the default branch.
void TForm1::prikol()
{
    BitBtn2->hide();
    Randomize();
    qint32 d = Random(6);
    if (d == 0)
        d = 1; // so war comes twice as often as anything else
    switch (d) {
    case 1: proc1(); break;
    case 2: proc2(); break;
    case 3: proc3(); break;
    case 4: proc4(); break;
    default: proc5(); break;
    }
}

// The player is told only the scouted number; the reinforcement stays hidden until the battle is
// decided. With 20 soldiers the scouts report 0 to 27 men. For a report of 10 the reinforcement is
// 0 to 19, so the enemy may number up to 29.
void TForm1::proc1()
{
    Label3->hide();
    golos(cues::warSound);
    anim(cues::soldiersClip);
    Randomize();
    const qint32 scouted = Random(saturated(qint64(kol[Soldiers]) + 8));
    const qint32 reinforcement = Random(saturated(2 * qint64(scouted)));
    SG1->show();
    // Kept so that an order for more recruits than the treasury can pay for can be undone.
    const qint32 treasury = kol[Money];

    if (confirm(warQuestion, DialogButtons::OkCancel) != ModalResult::Ok) {
        SG1->hide();
        Label3->setCaption(defeat);
        Label3->show();
        // Refusing to fight leaves 1 in the treasury, while a lost battle leaves 0; the army is
        // gone either way.
        kol[Money] = 1;
        kol[Soldiers] = 0;
        BitBtn1->show();
        return;
    }
    Label3->setCaption(QStringLiteral("Разведка противника: ") + number(scouted) + QStringLiteral(" человек"));
    Label3->show();
    const qint32 recruits = enteredAmount(QStringLiteral("РЕКРУТЫ"), QStringLiteral("Введите число солдат"));
    SG1->hide();
    // The product is taken in 64 bits. At a price of 150, 5 recruits bring a treasury of 1000 to
    // 250; 7 would bring it to -50 and start the war again.
    kol[Money] = saturated(kol[Money] - qint64(recruits) * cena[Soldiers]);
    if (kol[Money] < 0) {
        // The war starts over; the repeated one decides the year.
        kol[Money] = treasury;
        golos(shortageSound);
        platform::showWarning(notEnoughMoneyWithTax);
        // The repeated call draws new enemy numbers and finishes the event itself, so this one
        // must return before it fights with its old ones.
        proc1();
        return;
    }
    kol[Soldiers] = saturated(qint64(kol[Soldiers]) + recruits);
    const qint32 enemy = saturated(qint64(scouted) + reinforcement);
    // Equal numbers count as a victory.
    if (kol[Soldiers] < enemy) {
        Label3->setCaption(defeat);
        kol[Money] = 0;
        kol[Soldiers] = 0;
    } else {
        Label3->setCaption(victory);
        // The spoils are 500 for each enemy soldier, reinforcement included: an enemy of 12 brings
        // 6000. The army, fresh recruits included, then doubles.
        kol[Money] = saturated(kol[Money] + qint64(enemy) * 500);
        kol[Land] = saturated(qint64(kol[Land]) + 4);
        kol[Food] = saturated(qint64(kol[Food]) + 100);
        kol[Soldiers] = saturated(2 * qint64(kol[Soldiers]));
    }
    Label6->show();
    BitBtn1->show();
}

// The wife and the daughter ask alike: giving costs half the request,
// refusing costs all of it.
void TForm1::requestForMoney(const QString& clip, const QString& sound, const QString& requestText,
                             const QString& question, const QString& givenText, const QString& refusedText)
{
    Label3->hide();
    anim(clip);
    golos(sound);
    Randomize();
    // From a positive treasury the request is always less than the whole of it.
    const qint32 request = Random(kol[Money]);
    SG1->show();
    Label3->setCaption(requestText.arg(number(request)));
    Label3->show();
    const ModalResult answer = confirm(question, DialogButtons::OkCancel);
    SG1->hide();
    if (answer == ModalResult::Ok) {
        Label3->setCaption(givenText);
        // Halves round to the even number: a request of 5 costs 2, one of 7 costs 4.
        kol[Money] = saturated(kol[Money] - platform::roundHalfEven(request / 2.0L));
    } else {
        Label3->setCaption(refusedText);
        kol[Money] = saturated(qint64(kol[Money]) - request);
        // Matters when the year's pay has already taken the treasury below zero.
        if (kol[Money] < 0)
            kol[Money] = 0;
    }
    Label6->show();
    BitBtn1->show();
}

void TForm1::proc2()
{
    requestForMoney(cues::wifeClip, cues::wifeSound, QStringLiteral("Х О Ч У  %1  буксиков"), wifeQuestion,
                    QStringLiteral("Жена осталась довольной"), QStringLiteral("Жена обиделась и ушла !"));
}

void TForm1::proc3()
{
    requestForMoney(cues::daughterClip, cues::daughterSound, QStringLiteral("Х О Ч У  З А М У Ж   и %1  буксиков"),
                    daughterQuestion, QStringLiteral("Влюблённые довольны Вашим Величеством"),
                    QStringLiteral("Жених дочери скрылся и прихватил деньги !"));
}

// The stake leaves the treasury before the outcome is drawn, and success pays in the profit alone.
// From 1000, a stake of 200 at 150 percent ends at 1100, at 50 percent at 900, and at 800 if the
// bank fails.
void TForm1::proc4()
{
    Label3->hide();
    anim(cues::bankerClip);
    golos(cues::bankerSound);
    Randomize();
    const qint32 rate = Random(300);
    SG1->show();
    Label3->setCaption(QStringLiteral("Предлагаю вложить деньги под ") + number(rate)
                       + QStringLiteral("  процентов !"));
    Label3->show();
    const qint32 stake = enteredAmount(QStringLiteral("Вложение денег"), QStringLiteral("Введите Вашу сумму"));
    // A stake of nothing is always taken, so a king in debt can leave the
    // banker without typing a negative sum.
    if (stake > kol[Money] && stake != 0) {
        golos(shortageSound);
        platform::showWarning(notEnoughMoney);
        // Nothing has been deducted yet, so there is no sum to restore; the new call makes an
        // offer at a newly drawn rate.
        proc4();
        return;
    }
    kol[Money] = saturated(qint64(kol[Money]) - stake);
    // The draws 0 to 40 fail, 41 chances in 100.
    if (Random(100) <= 40) {
        Label3->setCaption(QStringLiteral("Банк прогорел, прибыль 0 буксиков"));
    } else {
        const qint32 profit = saturated(platform::roundHalfEven(stake / 100.0L * rate));
        Label3->setCaption(QStringLiteral("Ваша прибыль: ") + number(profit) + QStringLiteral(" буксиков"));
        kol[Money] = saturated(qint64(kol[Money]) + profit);
    }
    SG1->hide();
    Label6->show();
    BitBtn1->show();
}

// The gift is drawn below the present treasury, so accepting it never quite doubles a positive
// one: 1000 grows to 1999 at most. Refusing costs nothing.
void TForm1::proc5()
{
    Label3->hide();
    anim(cues::soldiersClip);
    golos(cues::inheritanceSound);
    Randomize();
    const qint32 gift = Random(kol[Money]);
    if (kol[Money] < 0)
        kol[Money] = 0;
    SG1->show();
    Label3->show(); // still with the text it was last given
    const ModalResult answer = confirm(inheritanceQuestion, DialogButtons::OkCancel);
    SG1->hide();
    if (answer == ModalResult::Ok) {
        Label3->setCaption(QStringLiteral("Вас ждёт сюрприз !"));
        kol[Money] = saturated(qint64(kol[Money]) + gift);
    } else {
        Label3->setCaption(QStringLiteral("Родственники покинули королевство !"));
    }
    Label6->show();
    BitBtn1->show();
}
