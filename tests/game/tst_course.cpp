// SPDX-License-Identifier: GPL-3.0-or-later
// The course of a reign: its length, the endowment and the first prices, the
// years, the final score, and the cues failing at the first opening.

#include "gamefixture.h"
#include "modalbox.h"

#include <QDialog>
#include <QPushButton>

using platform::ModalResult;

namespace {

// Counted in milliseconds since midnight; endowmentAndFirstPrices uses it both as the standing
// clock and as the seed of its own generator.
constexpr qint32 tenOClock = 36007000; // 10:00:07.000

// Kept as the game passes it, with its carriage return: ScriptedDialogs records this raw form,
// while a real box shows it as platform::displayText gives it.
const QString leaveQuestion = QStringLiteral("В А Ш Е       В Е Л И Ч Е С Т В О ,\r Желаете      покинуть      нас ?");

} // namespace

// Each test builds its own RunFolder before its TForm1. Locals are destroyed in reverse order, so
// the window goes while its working directory still exists. A slot ending in _data fills the table
// of rows for the slot of the same name, which then runs once per row.
class CourseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void leaveQuestionNo();
    void leaveQuestionCloses_data();
    void leaveQuestionCloses();
    void lengthsThatAsk_data();
    void lengthsThatAsk();
    void endowmentAndFirstPrices();
    void rowChoice();
    void typingIntoTheGridChangesNoNumber();
    void reignLengths_data();
    void reignLengths();
    void openingRaisesANegativeTreasury();
    void score_data();
    void score();
    void failingCueAtTheFirstOpening_data();
    void failingCueAtTheFirstOpening();
    void failingOpeningKeepsTheYear();
};

// Presses the start button with the field left empty. The field reads "0" while the box is up, so
// no entry leads to the same question as a typed zero, and Escape answers No: the start screen
// stays, with the field emptied.
void CourseTest::leaveQuestionNo()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    QString fieldWhileAsked, text;
    // The handler has to be in place before the click below, because the click does not return
    // until the box is answered. Whatever must be seen while the box is open is copied into locals
    // here and compared afterwards.
    whenBoxShown([&](QDialog* box) {
        fieldWhileAsked = form.Edit1->text();
        text = box->findChildren<QLabel*>().last()->text();
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(form.Button13, Qt::LeftButton);
    QCOMPARE(fieldWhileAsked, QStringLiteral("0"));
    QCOMPARE(text, platform::displayText(leaveQuestion));
    QVERIFY(form.isVisible());
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.Button13->isVisible());
    QCOMPARE(form.srok, 0);
}

void CourseTest::leaveQuestionCloses_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Yes") << false;
    QTest::newRow("close button") << true;
}

// Closing the box without choosing a button counts as Yes, unlike Escape in leaveQuestionNo: in
// both rows the game's window closes.
void CourseTest::leaveQuestionCloses()
{
    QFETCH(bool, byCloseButton);
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    whenBoxShown([&](QDialog* box) {
        if (byCloseButton)
            box->close();
        else
            QTest::keyClick(box->focusWidget(), Qt::Key_Return); // "&Yes" is the default
    });
    QTest::mouseClick(form.Button13, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

void CourseTest::lengthsThatAsk_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("0") << "0";
    QTest::newRow("00") << "00";
    // The number does not fit a qint32, and the game treats it as it treats zero: it asks whether
    // to leave.
    QTest::newRow("beyond 32 bits") << "99999999999";
}

void CourseTest::lengthsThatAsk()
{
    QFETCH(QString, typed);
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    platform::ScriptedDialogs dialogs;
    // The answer is queued before the reign is started, as the question comes up inside
    // startReign. After No, predel still being 0 shows that no reign began.
    dialogs.answer(ModalResult::No);
    fixture::startReign(form, typed);
    QCOMPARE(dialogs.texts(), QStringList{leaveQuestion});
    QVERIFY(form.Edit1->text().isEmpty());
    QCOMPARE(form.predel, 0);
    QVERIFY(!form.SG1->isVisible());
}

// Foresees the opening from the clock alone. The clock is stopped before the window is made, and
// Draws starts from the same number, so both generators give the same sequence as long as the game
// draws in the order written here. A draw added, dropped or moved in the game shifts the numbers
// after it.
void CourseTest::endowmentAndFirstPrices()
{
    fixture::RunFolder run;
    fixture::FixedClock clock(tenOClock);
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("3"));

    fixture::Draws draws(tenOClock);
    // Values in a braced list are evaluated from left to right, which keeps these draws in order;
    // the same calls as function arguments would have no fixed order. The 0 in front stands for
    // the heading row, so that the index is the ledger row. From the seed 36007000 the first step
    // gives 2035842489, and 2035842489 * 10000 / 2^32 makes the Money 4740.
    const int endowment[] = {
        0, draws.next(10000), draws.next(3), draws.next(8), draws.next(400), draws.next(5), draws.next(5)};
    // Must follow the endowment, as it goes on with the same generator. The heading row and Money
    // draw no price. Gold gets 700 plus a draw from 0 to 199, so 700 to 899.
    const int prices[] = {0,
                          0,
                          700 + draws.next(200),
                          300 + draws.next(200),
                          150 + draws.next(100),
                          50 + draws.next(100),
                          100 + draws.next(100)};
    for (int r = Money; r <= Soldiers; ++r) {
        QCOMPARE(form.kol[r], endowment[r]);
        QCOMPARE(form.SG1->Cells(1, r), QString::number(endowment[r]));
        QCOMPARE(form.cena[r], prices[r]);
    }
    for (int r = Gold; r <= Soldiers; ++r) {
        QCOMPARE(form.SG1->Cells(2, r), QString::number(prices[r]));
        QCOMPARE(form.stoim[r], endowment[r] * prices[r]);
        QCOMPARE(form.SG1->Cells(3, r), QString::number(endowment[r] * prices[r]));
    }
    QCOMPARE(form.SG1->Cells(3, Money), QString::number(endowment[Money]));
    QCOMPARE(form.SG1->Cells(2, Money), QString());
    // The price cell of these rows is blank although their cena is 1, so the cell cannot be used
    // to tell what the table holds.
    for (int r = Social; r <= Science; ++r) {
        QCOMPARE(form.SG1->Cells(1, r), QStringLiteral("0"));
        QCOMPARE(form.SG1->Cells(2, r), QString());
        QCOMPARE(form.SG1->Cells(3, r), QStringLiteral("0"));
        QCOMPARE(form.cena[r], 1);
    }
    QCOMPARE(form.SG1->Cells(0, 0), QStringLiteral("Категория"));
    QCOMPARE(form.SG1->Cells(3, 0), QStringLiteral("Цена товара"));
    QCOMPARE(form.SG1->Cells(0, Science), QStringLiteral("Наука"));

    // The trading year is up, with its sound and its clip.
    QCOMPARE(form.srok, 3);
    // The reign starts in 1200, so three years set the limit at 1200 + 3 = 1203.
    QCOMPARE(form.predel, 1203);
    QCOMPARE(form.Label3->text(), QStringLiteral("Ваш первоначальный капитал:"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Edit1,
                                         form.Button10, form.Button11, form.Button12, form.SG1, form.Animate1})
        QVERIFY2(w->isVisible(), qPrintable(w->metaObject()->className()));
    for (QWidget* w : std::initializer_list<QWidget*>{form.Button13, form.Image1, form.BitBtn2, form.Button9})
        QVERIFY(!w->isVisible());
    // The cue names keep their backslashes as the game gives them, though the file in the run
    // folder is Audio/del1.wav.
    QCOMPARE(form.MP1->FileName(), QStringLiteral("Audio\\del1.wav"));
    QVERIFY(form.MP1->isOpen());
    QCOMPARE(form.Animate1->FileName(), QStringLiteral("Delo\\d.avi"));
    QVERIFY(form.Animate1->Active());
}

void CourseTest::rowChoice()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("2"));
    QCOMPARE(form.stroka, Money);
    QCOMPARE(form.Label2->text(), QStringLiteral("Деньги(буксики)"));

    fixture::chooseRow(form, Food);
    QCOMPARE(form.stroka, Food);
    QCOMPARE(form.Label2->text(), QStringLiteral("Пища (т)"));

    // Over a label: the typed text is what the row shows once stored.
    fixture::chooseRow(form, Land);
    fixture::typeText(QStringLiteral("Луга"));
    // Leaving the row stores the typed text in the cell; coming back then makes Label2 take its
    // text from that cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    fixture::chooseRow(form, Land);
    QCOMPARE(form.stroka, Land);
    QCOMPARE(form.Label2->text(), QStringLiteral("Луга"));
    // Refilling the table puts the row's own name back over the typed one, and Label2 follows at
    // once, with no change of row.
    form.tablica(Science);
    QCOMPARE(form.Label2->text(), QStringLiteral("Земля (га)"));
    QCOMPARE(form.SG1->Cells(0, Land), QStringLiteral("Земля (га)"));
}

// The grid shows the ledger but does not feed it: 5000 typed over the gold stays in the cell, kol
// keeps its amount, and the next tablica call writes that amount back over the typed text.
void CourseTest::typingIntoTheGridChangesNoNumber()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("2"));
    const qint32 gold = form.kol[Gold];
    fixture::chooseRow(form, Gold);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // to the quantity
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(form.SG1->Cells(1, Gold), QStringLiteral("5000"));
    QCOMPARE(form.kol[Gold], gold);
    form.tablica(Science);
    QCOMPARE(form.SG1->Cells(1, Gold), QString::number(gold));
}

void CourseTest::reignLengths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("years");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("10") << "10" << 10;
    // A leading zero does not make the number octal, which would give 8.
    QTest::newRow("010 is 10") << "010" << 10;
}

// Goes through a whole reign by opening year after year. With 10 years typed, startReign opens the
// first, nine clicks open the others, and the tenth click ends the reign with god at 1210.
void CourseTest::reignLengths()
{
    QFETCH(QString, typed);
    QFETCH(int, years);
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, typed);
    QCOMPARE(form.srok, years);
    int opened = 1;
    for (;;) {
        QCOMPARE(form.Label4->text(), QString::number(1200 + opened - 1));
        // Button10 is hidden before the click so that its being visible afterwards can only mean
        // that another year was opened; left visible, it would keep the loop from ending.
        form.Button10->hide(); // as the year's settlement would
        form.BitBtn1->show();
        form.BitBtn1Click(form.BitBtn1);
        if (form.Button10->isVisible())
            ++opened;
        else
            break;
    }
    QCOMPARE(opened, years);
    QCOMPARE(form.god, 1200 + years);
    QCOMPARE(form.Label4->text(), QString::number(1200 + years));
    QVERIFY(form.BitBtn2->isVisible());
    QVERIFY(form.BitBtn3->isVisible());
    QVERIFY(!form.BitBtn1->isVisible());
    QVERIFY(!form.Button9->isVisible());
    QCOMPARE(form.Label6->text(), QStringLiteral("До новых встреч !"));
    QVERIFY(form.Label6->isVisible());
    QVERIFY(
        form.Label3->text().endsWith(QStringLiteral(" очков за ") + QString::number(years) + QStringLiteral(" лет")));
}

void CourseTest::openingRaisesANegativeTreasury()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("5"));
    // The debt is put in by hand between two openings; the second must lift it to 0 in the table
    // and in the cell alike.
    form.kol[Money] = -300;
    form.BitBtn1Click(form.BitBtn1);
    QCOMPARE(form.kol[Money], 0);
    QCOMPARE(form.SG1->Cells(1, Money), QStringLiteral("0"));
}

void CourseTest::score_data()
{
    QTest::addColumn<QList<int>>("holdings"); // Money to Science
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("score");
    QTest::newRow("kept endowment") << QList<int>{500, 2, 3, 100, 4, 1, 0, 0, 0} << 10 << 782;
    QTest::newRow("debt counts") << QList<int>{-500, 0, 0, 0, 0, 0, 0, 0, 0} << 1 << -500;
    QTest::newRow("investments do not count") << QList<int>{0, 0, 0, 0, 0, 0, 900, 900, 900} << 2 << 0;
    // The sum is held at the largest qint32 and does not wrap round to a negative score; the row
    // below checks the same at the lowest value.
    QTest::newRow("beyond 32 bits holds") << QList<int>{2147483647, 2147483647, 0, 0, 0, 0, 0, 0, 0} << 1 << 2147483647;
    // Written as a long long and then narrowed, because 2147483648 without its minus sign does not
    // fit an int.
    QTest::newRow("below 32 bits holds") << QList<int>{int(-2147483648LL), 0, 0, int(-2147483648LL), 0, 0, 0, 0, 0} << 1
                                         << int(-2147483648LL);
}

// Calls konec on a window that was never shown and has no reign started, so the holdings and the
// length are exactly those of the row, with no random draw in them.
void CourseTest::score()
{
    QFETCH(QList<int>, holdings);
    QFETCH(int, years);
    QFETCH(int, score);
    fixture::RunFolder run;
    TForm1 form(120);
    form.srok = years;
    for (int r = Money; r <= Science; ++r)
        form.kol[r] = holdings[r - Money];
    form.konec();
    QCOMPARE(form.ochki, score);
    QCOMPARE(form.Label3->text(), QStringLiteral("ВАШЕ ВЕЛИЧЕСТВО, Вы набрали   ") + QString::number(score)
                                      + QStringLiteral(" очков за ") + QString::number(years) + QStringLiteral(" лет"));
    QCOMPARE(form.SG1->Cells(1, Science), QString::number(holdings[Science - Money]));
}

void CourseTest::failingCueAtTheFirstOpening_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("spoiled");
    QTest::addColumn<QString>("error"); // empty: the sound back end's own text
    QTest::newRow("missing sound") << "Audio/del1.wav" << false << "";
    QTest::newRow("broken sound") << "Audio/del1.wav" << true << "";
    QTest::newRow("missing clip") << "Delo/d.avi" << false << "Cannot open AVI.";
    QTest::newRow("broken clip") << "Delo/d.avi" << true << "Cannot open AVI.";
}

void CourseTest::failingCueAtTheFirstOpening()
{
    QFETCH(QString, file);
    QFETCH(bool, spoiled);
    QFETCH(QString, error);
    fixture::RunFolder run;
    // The file is damaged before the window exists, so the first opening is already the one that
    // fails.
    spoiled ? run.spoil(file) : run.remove(file);
    TForm1 form(120);
    fixture::showStartScreen(form);
    platform::ScriptedDialogs dialogs;
    fixture::startReign(form, QStringLiteral("3"));

    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    if (error.isEmpty())
        QVERIFY(!dialogs.shown()[0].text.isEmpty());
    else
        QCOMPARE(dialogs.shown()[0].text, error);
    // The endowment is on screen; no trading control and no prices.
    QVERIFY(form.SG1->isVisible());
    QVERIFY(!form.Edit1->isVisible());
    QVERIFY(!form.Button11->isVisible());
    // A price of 0 shows that the opening stopped at the cue, before the prices were set.
    QCOMPARE(form.cena[Gold], 0);
    QCOMPARE(form.MP1->isOpen(), !error.isEmpty()); // the clip fails after its sound
    QVERIFY(!form.Animate1->isOpen());
}

void CourseTest::failingOpeningKeepsTheYear()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("3"));
    // The sound is removed after startReign, since the first opening needs it to succeed.
    run.remove(QStringLiteral("Audio/del1.wav"));
    platform::ScriptedDialogs dialogs;
    form.Button10->hide();
    form.BitBtn1->show();
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogs.shown().size(), 1);
    // The year is already counted when the sound fails, but Label4 still shows the old one.
    // BitBtn1 stays visible, so the player still has the button that opens a year.
    QCOMPARE(form.god, 1201);
    QCOMPARE(form.Label4->text(), QStringLiteral("1200"));
    QVERIFY(form.BitBtn1->isVisible());
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(CourseTest)
#include "tst_course.moc"
