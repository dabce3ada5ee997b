// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a trading year: the settled ledger for chosen holdings, the
// generator's draws, the report screen and its closing.

#include "gamefixture.h"

#include <algorithm>

namespace {

// Checks what ending a trading year does to the ledger, to the random generator and to the screen.
// Each case starts a reign under a fixed clock, so a second generator set up the same way can
// foretell the births and the harvest that the form will draw. The data table turns those
// forecasts into expected ledgers, and the runner overwrites the form's rows, ends trading and
// compares. Two further cases follow the screens: one from trading to the report and back to the
// ledger, the other from the report into the year's event. The forecast holds only while the form
// consumes its draws in the same order.
constexpr qint32 evening = 70002123; // 19:26:42.123: the small cases below draw births and harvests above 0
constexpr qint32 top = 2147483647;
constexpr qint32 bottom = -top - 1;

// The first trading year of a reign started with the clock at `evening`.
struct Year {
    Year()
    {
        fixture::showStartScreen(form);
        fixture::startReign(form, QStringLiteral("3"));
    }
    void endTrading() { QTest::mouseClick(form.Button10, Qt::LeftButton); }

    // Members are built in this order, so the run folder and the fixed clock are in place before
    // the form exists, and the form is destroyed before either of them.
    fixture::RunFolder run;
    fixture::FixedClock clock{evening};
    TForm1 form{120};
};

using Named = std::pair<const char*, QWidget*>;

// The report's labels and its "OK".
std::array<Named, 6> reportOf(const TForm1& form)
{
    return {{{"Label7", form.Label7},
             {"Label8", form.Label8},
             {"Label9", form.Label9},
             {"Label10", form.Label10},
             {"Label11", form.Label11},
             {"Button1", form.Button1}}};
}

// Expected sums are worked out in 64 bits and then cut to the 32-bit range: 3000000000 becomes
// 2147483647. Callers must widen before adding, or the sum overflows before it gets here.
qint32 held(qint64 value)
{
    return qint32(std::clamp<qint64>(value, bottom, top));
}

} // namespace

class SettlementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void settlement_data();
    void settlement();
    void reportScreen();
    void closingTheReport();
};

void SettlementTest::settlement_data()
{
    // Ledgers list the rows Money to Science: money, gold, land, food, peasants,
    // soldiers and the three investments.
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QList<int>>("report"); // harvest, births, pay, eaten
    QTest::addColumn<int>("draws");

    // The settlement's draws, foreseen from where the opening left the generator.
    const fixture::FirstYear year(evening);
    // Draws from a copy, so year.draws stays where the opening left it and each row of the table
    // is foretold from the same point.
    const auto births = [&](qint32 peasants) { return fixture::Draws(year.draws).next(peasants); };
    // The births' draw comes first and is thrown away, because the harvest is the second draw. For
    // 5 peasants on 2 of land it draws with range 7 and multiplies by 10; both the range and the
    // product are held to 32 bits.
    const auto harvest = [&](qint32 peasants, qint32 land) {
        fixture::Draws d(year.draws);
        d.next(peasants);
        return held(qint64(d.next(held(qint64(land) + peasants))) * 10);
    };

    // Pay is 100 a soldier, so 4 soldiers cost 400 and leave 600. The births' draw is made even
    // for 0 peasants, while the harvest's is skipped when peasants or land are 0, hence 1 draw
    // here and 2 in rows that have both.
    QTest::newRow("no peasants") << QList<int>{1000, 1, 5, 300, 0, 4, 0, 0, 0}
                                 << QList<int>{600, 1, 5, 280, 0, 4, 0, 0, 0} << QList<int>{0, 0, 400, 20} << 1;
    const int b3 = births(3);
    QTest::newRow("no land") << QList<int>{1000, 1, 0, 300, 3, 0, 0, 0, 0}
                             << QList<int>{1000, 1, 0, 288, 3 + b3, 0, 0, 0, 0} << QList<int>{0, b3, 0, 12} << 1;
    const int b5 = births(5), h52 = harvest(5, 2);
    // The food eaten is the difference between 4 per peasant and 5 per soldier, taken without its
    // sign. Here 5 × 4 and 4 × 5 cancel out to 0; with only one of the two groups present, its
    // whole share is eaten.
    QTest::newRow("5 peasants and 4 soldiers eat nothing")
        << QList<int>{1000, 0, 2, 10, 5, 4, 0, 0, 0} << QList<int>{600, 0, 2, 10 + h52, 5 + b5, 4, 0, 0, 0}
        << QList<int>{h52, b5, 400, 0} << 2;
    const int b10 = births(10), h103 = harvest(10, 3);
    QTest::newRow("10 peasants eat 40") << QList<int>{1000, 0, 3, 100, 10, 0, 0, 0, 0}
                                        << QList<int>{1000, 0, 3, 60 + h103, 10 + b10, 0, 0, 0, 0}
                                        << QList<int>{h103, b10, 0, 40} << 2;
    QTest::newRow("10 soldiers eat 50") << QList<int>{2000, 0, 3, 100, 0, 10, 0, 0, 0}
                                        << QList<int>{1000, 0, 3, 50, 0, 10, 0, 0, 0} << QList<int>{0, 0, 1000, 50}
                                        << 1;
    // 5 peasants and 2 soldiers eat 20 - 10 = 10, which brings the food to exactly 0. That already
    // counts as famine: the old peasants and the soldiers are gone, and the births, drawn from the
    // 5 who lived before, are what remains.
    QTest::newRow("food ending at 0 leaves the newborn")
        << QList<int>{1000, 0, 0, 10, 5, 2, 0, 0, 0} << QList<int>{800, 0, 0, 0, b5, 0, 0, 0, 0}
        << QList<int>{0, b5, 200, 10} << 1;
    // |4 - 15| = 11 is eaten from 5, leaving -6: the shortage is kept as a negative stock. The 3
    // soldiers are still paid their 300 although they perish.
    QTest::newRow("famine still pays") << QList<int>{1000, 0, 0, 5, 1, 3, 0, 0, 0}
                                       << QList<int>{700, 0, 0, -6, births(1), 0, 0, 0, 0}
                                       << QList<int>{0, births(1), 300, 11} << 1;
    // A treasury that ends at exactly 0 loses the soldiers just as a debt does. The peasants do
    // not depend on it: in the row of huge numbers below they survive an empty treasury.
    QTest::newRow("treasury equal to the pay")
        << QList<int>{300, 0, 0, 400, 0, 3, 0, 0, 0} << QList<int>{0, 0, 0, 385, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 300, 15} << 1;
    QTest::newRow("treasury short of the pay")
        << QList<int>{100, 0, 0, 400, 0, 3, 0, 0, 0} << QList<int>{-200, 0, 0, 385, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 300, 15} << 1;

    // Each entry holds the sum invested, then the peasants, food and land it brings. The sums sit
    // on both sides of the steps: 99 gives nothing, 100 the first bonus, 399 still the third, and
    // 400 the highest, which 10000 does not exceed.
    const QList<int> bonuses[] = {{99, 0, 0, 0},    {100, 1, 10, 10}, {250, 2, 20, 20},
                                  {399, 3, 30, 30}, {400, 5, 50, 50}, {10000, 5, 50, 50}};
    for (const QList<int>& b : bonuses)
        QTest::addRow("investments of %d", b[0])
            << QList<int>{1000, 0, 7, 400, 0, 0, b[0], b[0], b[0]}
            << QList<int>{1000, 0, 7 + b[3], 400 + b[2], b[1], 0, 0, 0, 0} << QList<int>{0, 0, 0, 0} << 1;
    // Three different sums show which investment feeds which row: 100 in the first adds 1 peasant,
    // 250 in the second adds 20 food, and 400 in the third adds 50 land.
    QTest::newRow("each investment to its row")
        << QList<int>{1000, 0, 7, 400, 0, 0, 100, 250, 400} << QList<int>{1000, 0, 57, 420, 1, 0, 0, 0, 0}
        << QList<int>{0, 0, 0, 0} << 1;
    // The soldier eats 5 from an empty store, so famine strikes at -5. Only then come 50 food and
    // 5 peasants, giving 45 and 5; bonuses paid earlier would have prevented the famine.
    QTest::newRow("bonuses come after the famine")
        << QList<int>{1000, 0, 0, 0, 0, 1, 400, 400, 0} << QList<int>{900, 0, 0, 45, 5, 0, 0, 0, 0}
        << QList<int>{0, 0, 100, 5} << 1;

    const int huge = 1717986918; // 5 × huge is just above 4 × top: they eat 2
    const int bTop = births(top), hTop = harvest(top, 10);
    // Food goes from 1000 to 998 before the harvest is added. The pay is far beyond 32 bits and is
    // held at the largest value, which empties the treasury exactly; the peasants plus the newborn
    // are held at the same bound.
    QTest::newRow("huge peasants and soldiers hold at the bounds")
        << QList<int>{top, 0, 10, 1000, top, huge, 400, 0, 0}
        << QList<int>{0, 0, 10, held(998LL + hTop), top, 0, 0, 0, 0} << QList<int>{hTop, bTop, top, 2} << 2;
    // Four times the largest number of peasants is held at the largest value before it is taken
    // from the food, so 5 becomes 5 - 2147483647, which still fits.
    QTest::newRow("eaten beyond 32 bits")
        << QList<int>{1000, 0, 0, 5, top, 0, 0, 0, 0} << QList<int>{1000, 0, 0, 5 - top, bTop, 0, 0, 0, 0}
        << QList<int>{0, bTop, 0, top} << 1;
    QTest::newRow("pay beyond 32 bits") << QList<int>{1000, 0, 0, top, 0, top, 0, 0, 0}
                                        << QList<int>{1000 - top, 0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{0, 0, top, top}
                                        << 1;
    const int hLand = harvest(5, top);
    QTest::newRow("land and peasants beyond 32 bits")
        << QList<int>{1000, 0, top, 1000, 5, 0, 0, 0, 0}
        << QList<int>{1000, 0, top, held(980LL + hLand), 5 + b5, 0, 0, 0, 0} << QList<int>{hLand, b5, 0, 20} << 2;
    const int bLow = births(bottom), hLow = harvest(bottom, bottom);
    // The sum of land and peasants is held at the smallest value before it serves as the draw's
    // range. 1000LL makes the food's sum 64 bits wide, so it cannot overflow before held() cuts
    // it.
    QTest::newRow("land and peasants below 32 bits")
        << QList<int>{1000, 0, bottom, 1000, bottom, 0, 0, 0, 0}
        << QList<int>{1000, 0, bottom, held(1000LL + hLow - top), held(qint64(bottom) + bLow), 0, 0, 0, 0}
        << QList<int>{hLow, bLow, 0, top} << 2;
    QTest::newRow("food below the smallest")
        << QList<int>{1000, 0, 0, bottom + 1, 0, 1, 0, 0, 0} << QList<int>{900, 0, 0, bottom, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 100, 5} << 1;
    QTest::newRow("treasury below the smallest")
        << QList<int>{bottom + 50, 0, 0, 400, 0, 1, 0, 0, 0} << QList<int>{bottom, 0, 0, 395, 0, 0, 0, 0, 0}
        << QList<int>{0, 0, 100, 5} << 1;
}

// Runs one row of the table: put the ledger into the form, end trading, then compare the ledger,
// the report's four figures and the generator's position.
void SettlementTest::settlement()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(QList<int>, report);
    QFETCH(int, draws);
    Year year;
    TForm1& form = year.form;
    const fixture::FirstYear foreseen(evening);
    // The expected births and harvests rest on this equality. If the form's opening drew a
    // different number of times, the case stops here rather than with puzzling figures below.
    QCOMPARE(platform::randSeed(), foreseen.draws.seed());
    for (int r = Money; r <= Science; ++r)
        form.kol[r] = before[r - Money];
    for (int r = Social; r <= Science; ++r)
        form.stoim[r] = form.kol[r]; // as their purchase left them

    year.endTrading();

    QCOMPARE(fixture::rows(form.kol), after);
    // Investments are used up by the year: their holdings are 0 in the expected ledgers, their
    // cost must be cleared as well, and their price stays 1.
    for (int r = Social; r <= Science; ++r) {
        QCOMPARE(form.cena[r], 1);
        QCOMPARE(form.stoim[r], 0);
    }
    QCOMPARE(form.Label7->text(), QStringLiteral("Урожай    %1 тонн ").arg(report[0]));
    QCOMPARE(form.Label8->text(), QStringLiteral("Родилось  %1 крестьян").arg(report[1]));
    QCOMPARE(form.Label9->text(), QStringLiteral("Жалованье %1 буксиков").arg(report[2]));
    QCOMPARE(form.Label10->text(), QStringLiteral("Съедено  %1 тонн").arg(report[3]));
    // Moves a copy on by the expected number of draws and compares seeds, which catches an extra
    // or a missing draw that the ledger would not show. The range 1 is arbitrary, as the seed's
    // movement is taken not to depend on the range.
    fixture::Draws generator(foreseen.draws);
    for (int i = 0; i < draws; ++i)
        generator.next(1);
    QCOMPARE(platform::randSeed(), generator.seed());
}

// Buys an investment before ending the year, so the grid holds figures that the settlement makes
// stale. That lets the case tell a grid left alone from one refreshed on the way back to trading.
void SettlementTest::reportScreen()
{
    Year year;
    TForm1& form = year.form;
    form.kol[Money] = 1000;
    fixture::chooseRow(form, Production);
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    QTest::keyClicks(form.Edit1, QStringLiteral("150"));
    QTest::mouseClick(form.Button11, Qt::LeftButton);
    QCOMPARE(form.SG1->Cells(1, Production), QStringLiteral("150"));
    // Kept from before the settlement, as the grid must still show this number afterwards although
    // the stock behind it has changed.
    const QString shownFood = form.SG1->Cells(1, Food);
    QVERIFY(!form.Button9->isVisible());

    year.endTrading();

    for (const auto& [name, w] : reportOf(form))
        QVERIFY2(w->isVisible(), name);
    QVERIFY(form.Button9->isVisible());
    const Named trading[] = {{"SG1", form.SG1},           {"Label1", form.Label1},    {"Label2", form.Label2},
                             {"Label3", form.Label3},     {"Edit1", form.Edit1},      {"Button11", form.Button11},
                             {"Button12", form.Button12}, {"Button10", form.Button10}};
    for (const auto& [name, w] : trading)
        QVERIFY2(!w->isVisible(), name);
    QCOMPARE(form.Label11->text(), QStringLiteral("Без пищи и жалованья подданные гибнут !"));
    // No cue, and the grid keeps what the trade wrote.
    QCOMPARE(form.MP1->FileName(), QStringLiteral("Audio\\del1.wav"));
    QCOMPARE(form.Animate1->FileName(), QStringLiteral("Delo\\d.avi"));
    QCOMPARE(form.SG1->Cells(1, Money), QStringLiteral("850"));
    QCOMPARE(form.SG1->Cells(1, Production), QStringLiteral("150"));
    QCOMPARE(form.SG1->Cells(3, Production), QStringLiteral("150"));
    QCOMPARE(form.SG1->Cells(1, Food), shownFood);
    QVERIFY(shownFood != QString::number(form.kol[Food])); // the settlement has changed the food
    QCOMPARE(form.stroka, Production);
    QCOMPARE(form.Label2->text(), QStringLiteral("Производство"));

    // Going back to the ledger is what refreshes the grid: the 150 invested now shows as 0 at
    // price 1, and food and money show their settled values.
    QTest::mouseClick(form.Button9, Qt::LeftButton);
    QVERIFY(form.SG1->isVisible());
    QCOMPARE(form.SG1->Cells(1, Production), QStringLiteral("0"));
    QCOMPARE(form.SG1->Cells(2, Production), QStringLiteral("1"));
    QCOMPARE(form.SG1->Cells(3, Production), QStringLiteral("0"));
    QCOMPARE(form.SG1->Cells(1, Food), QString::number(form.kol[Food]));
    QCOMPARE(form.SG1->Cells(1, Money), QString::number(form.kol[Money]));
}

void SettlementTest::closingTheReport()
{
    Year year;
    TForm1& form = year.form;
    year.endTrading();
    // Checked before the click, so that finding the button visible at the end proves the event
    // brought it up.
    QVERIFY(!form.BitBtn1->isVisible());
    // The event's draw is foretold from the clock value itself, not from the year's generator.
    // Outcome 4 asks for a stake, which the single scripted answer below could not serve, so
    // another clock value must avoid it too.
    QVERIFY2(fixture::Draws(evening).next(6) != 4, "the year's event should ask one question, not for a stake");
    // The answer has to be queued before the click, because the event puts its question while the
    // click is still being handled.
    platform::ScriptedDialogs dialogs;
    dialogs.answer(platform::ModalResult::Cancel);

    QTest::mouseClick(form.Button1, Qt::LeftButton);

    for (const auto& [name, w] : reportOf(form))
        QVERIFY2(!w->isVisible(), name);
    // The fortune event ran to its end: one question, then "ДАЛЬШЕ".
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Confirmation);
    QVERIFY(form.BitBtn1->isVisible());
    QVERIFY(form.Button9->isVisible());
}

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// after it, or the test's meta-object would be missing at link time.
QTEST_MAIN(SettlementTest)
#include "tst_settlement.moc"
