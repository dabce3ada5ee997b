// SPDX-License-Identifier: GPL-3.0-or-later
// A whole reign of three years played through the window as a player would:
// the length typed, a little trade every year, the year closed, the year's
// fortune event answered, "ДАЛЬШЕ", and at the end the final screen.

#include "gamefixture.h"

using platform::ModalResult;

namespace {

// The clock each year's event is drawn at, and the event it brings.
constexpr qint32 startClock = 36000012; // endowment of 1909 buksiki; Random(6) = 1, war
constexpr qint32 warClock = 36000006;   // Random(6) = 0, war again
constexpr qint32 offerClock = 36000000; // Random(6) = 4, the investment offer

const QString warAsked = QStringLiteral(
    "Confirm|В А Ш Е       В Е Л И Ч Е С Т В О ,\r      н а ч а л а с ь   в о й н а !\rБудете   собирать   войско ?");
const QString stakeAsked = QStringLiteral("Вложение денег|Введите Вашу сумму");

// Buys one unit of `row`, which the treasury can pay.
void buyOne(TForm1& form, TForm1::LedgerRow row)
{
    const qint32 treasury = form.kol[Money];
    const qint32 held = form.kol[row];
    QVERIFY(form.cena[row] <= treasury);
    fixture::chooseRow(form, row);
    QTest::keyClicks(form.Edit1, QStringLiteral("1"));
    QTest::mouseClick(form.Button11, Qt::LeftButton);
    QCOMPARE(form.kol[Money], treasury - form.cena[row]);
    QCOMPARE(form.kol[row], held + 1);
}

// Closes the year and its report, the year's event drawn with the clock at `at`.
void closeYear(TForm1& form, fixture::FixedClock& clock, qint32 at)
{
    QTest::mouseClick(form.Button10, Qt::LeftButton);
    QVERIFY(form.Button1->isVisible());
    clock.set(at);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.BitBtn1->isVisible());
    QVERIFY(!form.SG1->isVisible());
}

} // namespace

class ReignTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void threeYears();
};

void ReignTest::threeYears()
{
    QCOMPARE(fixture::Draws(startClock).next(6), 1);
    QCOMPARE(fixture::Draws(warClock).next(6), 0);
    QCOMPARE(fixture::Draws(offerClock).next(6), 4);
    fixture::RunFolder run;
    fixture::FixedClock clock(startClock);
    TForm1 form(120);
    fixture::showStartScreen(form);
    platform::ScriptedDialogs dialogs;
    fixture::startReign(form, QStringLiteral("3"));
    QCOMPARE(form.kol[Money], 1909);

    // Each year one unit bought, then the year's event answered: the war
    // declined leaves 1 buksik, which the next year's investment spends.
    struct Year {
        qint32 eventClock;
        TForm1::LedgerRow row;
        bool war;
        qint32 treasury;
    };
    const Year years[] = {{startClock, Food, true, 1}, {warClock, Social, true, 1}, {offerClock, Production, false, 0}};
    for (int y = 0; y < 3; ++y) {
        const Year& year = years[y];
        QCOMPARE(form.Label4->text(), QString::number(1200 + y));
        buyOne(form, year.row);
        if (year.war)
            dialogs.answer(ModalResult::Cancel);
        else
            dialogs.enter(QStringLiteral("0"));
        closeYear(form, clock, year.eventClock);
        QCOMPARE(fixture::boxesAsked(dialogs), QStringList{year.war ? warAsked : stakeAsked});
        dialogs.clear();
        QCOMPARE(form.kol[Money], year.treasury);
        QCOMPARE(form.Label6->isVisible(), !year.war);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }

    // The final screen.
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(form.god, 1203);
    QCOMPARE(form.Label4->text(), QStringLiteral("1203"));
    const qint32 score = form.kol[Money] + 10 * form.kol[Gold] + 4 * form.kol[Land] + 2 * form.kol[Food]
                         + 10 * form.kol[Peasants] + 10 * form.kol[Soldiers];
    QCOMPARE(form.ochki, score);
    QCOMPARE(form.Label3->text(), QStringLiteral("ВАШЕ ВЕЛИЧЕСТВО, Вы набрали   ") + QString::number(score)
                                      + QStringLiteral(" очков за 3 лет"));
    QVERIFY(form.Label3->isVisible());
    QCOMPARE(form.Label6->text(), QStringLiteral("До новых встреч !"));
    QVERIFY(form.BitBtn3->isVisible());
    QVERIFY(form.BitBtn2->isVisible());
    QVERIFY(!form.BitBtn1->isVisible());
    QVERIFY(!form.Button9->isVisible());
    QVERIFY(form.SG1->isVisible());
    QCOMPARE(form.SG1->Cells(1, Money), QString::number(form.kol[Money]));
}

QTEST_MAIN(ReignTest)
#include "tst_reign.moc"
