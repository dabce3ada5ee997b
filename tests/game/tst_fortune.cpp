// SPDX-License-Identifier: GPL-3.0-or-later
// The fortune events. The clock stands still, so every event reseeds to a
// known value and its draws are foreseen: the tables name the clock and what
// it draws. Each case checks the ledger, the outcome text, the boxes asked
// and what is left on screen; a second set watches the window while a real
// box is open; a third lets each cue file fail in turn.

#include "gamefixture.h"

#include "widgets/handler.h"

#include <QDialog>
#include <limits>

using platform::ModalResult;

namespace {

// The rows named "huge" expect sums beyond these bounds to stop at them instead of wrapping round
// to the other sign.
constexpr int max32 = std::numeric_limits<qint32>::max();
constexpr int min32 = std::numeric_limits<qint32>::min();

const QString warQuestion = QStringLiteral(
    "В А Ш Е       В Е Л И Ч Е С Т В О ,\r      н а ч а л а с ь   в о й н а !\rБудете   собирать   войско ?");
const QString wifeQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\rжена просит денег на развлечения !\r  Б у д е т е      д а в а т ь ?");
const QString daughterQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\rдочь просит денег на приданное !\r  Б у д е т е      д а в а т ь ?");
const QString inheritanceQuestion = QStringLiteral(
    "  В А Ш Е         В Е Л И Ч Е С Т В О ,\r Вы    получили      наследство  !\r  Б у д е т е      б р а т ь ?");

// The boxes as recorded: title, then text or prompt.
const QString warAsked = QStringLiteral("Confirm|") + warQuestion;
const QString recruitsAsked = QStringLiteral("РЕКРУТЫ|Введите число солдат");
// Differs from the offer's shortage below by the words in brackets, so a row that expects one box
// does not pass with the other.
const QString warShortage = QStringLiteral("Warning|ВАШЕ      ВЕЛИЧЕСТВО !\r Не     хватает     денег ! (с налогом)");
const QString wifeAsked = QStringLiteral("Confirm|") + wifeQuestion;
const QString daughterAsked = QStringLiteral("Confirm|") + daughterQuestion;
const QString stakeAsked = QStringLiteral("Вложение денег|Введите Вашу сумму");
const QString offerShortage = QStringLiteral("Warning|ВАШЕ      ВЕЛИЧЕСТВО !\r Не     хватает     денег !");
const QString inheritanceAsked = QStringLiteral("Confirm|") + inheritanceQuestion;

const QString defeat = QStringLiteral("ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !");
const QString victory = QStringLiteral("ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !");
const QString bankFailed = QStringLiteral("Банк прогорел, прибыль 0 буксиков");
// Takes 64 bits, so both 32-bit bounds can be passed as they are. A loss keeps its sign in the
// text: profit(-366) expects "-366" after the colon.
QString profit(qint64 n)
{
    return QStringLiteral("Ваша прибыль: ") + QString::number(n) + QStringLiteral(" буксиков");
}

// Script entries: "[OK]" and "[Cancel]" end a message box, "[Cancel input]"
// cancels an input box, anything else is entered into an input box.
void queue(platform::ScriptedDialogs& dialogs, const QStringList& script)
{
    // The order of the steps is the order in which the event asks. An empty step falls to the last
    // branch and is entered as empty text, which is a different case from cancelling the input
    // box.
    for (const QString& step : script) {
        if (step == u"[OK]")
            dialogs.answer(ModalResult::Ok);
        else if (step == u"[Cancel]")
            dialogs.answer(ModalResult::Cancel);
        else if (step == u"[Cancel input]")
            dialogs.cancelInput();
        else
            dialogs.enter(step);
    }
}

// Shown once the window is: the form itself stays off screen.
bool shown(const QWidget* w)
{
    return w->isVisibleTo(w->window());
}

// A run folder, the clock held still and a window as after a year report:
// the ledger an event starts from (treasury, land, food, soldiers, soldier
// price), the reminder and "ДАЛЬШЕ" hidden, "Выход" shown.
struct Stage {
    // The ledger is read by position, so a list passed in needs all five entries. The fifth goes
    // into cena, the price, while the first four go into kol.
    Stage(qint32 clock, const QList<int>& ledger = {1000, 10, 300, 2, 150}) : still(clock)
    {
        form.kol[Money] = ledger[0];
        form.kol[Land] = ledger[1];
        form.kol[Food] = ledger[2];
        form.kol[Soldiers] = ledger[3];
        form.cena[Soldiers] = ledger[4];
        form.BitBtn2->show();
        platform::setRandSeed(0xC0FFEE); // anything but the clock: each event must reseed
    }
    // 0 is the dispatcher, 1 to 5 the events; an error ends in the error box.
    void play(int event)
    {
        // Indexed by the event number without a range check, so the tables may use 0 to 5 and
        // nothing else. The order here is what gives the numbers in their event columns a meaning.
        static constexpr void (TForm1::*procs[])() = {&TForm1::prikol, &TForm1::proc1, &TForm1::proc2,
                                                      &TForm1::proc3,  &TForm1::proc4, &TForm1::proc5};
        const auto proc = procs[event];
        platform::runHandler([this, proc] { (form.*proc)(); });
    }

    // Members are built in this order: the run folder and the fixed clock are in place before the
    // form is constructed, and the form is destroyed before either of them goes.
    fixture::RunFolder run;
    fixture::FixedClock still;
    TForm1 form{120};
};

// What an ended event leaves on screen.
void checkEnded(const TForm1& form, const QString& text, bool reminder)
{
    // A failed check returns from this function alone and not from the test that called it. The
    // callers have no step after it, so nothing runs on from a broken state.
    QCOMPARE(form.Label3->text(), text);
    QVERIFY(shown(form.Label3));
    QCOMPARE(shown(form.Label6), reminder);
    QVERIFY(!shown(form.SG1));
    QVERIFY(shown(form.BitBtn1));
}

// What the window shows while a box is open: `Label3` ("-" when hidden),
// the grid, the last sound and the treasury.
QString seen(const QString& label3, bool grid, const QString& sound, qint32 treasury)
{
    // The tables and LiveBoxes both build their strings here, so the two sides compare as plain
    // text, for example "-|grid|Audio\voev1.wav|5000".
    return label3 + u'|' + (grid ? QStringLiteral("grid") : QStringLiteral("no grid")) + u'|' + sound + u'|'
           + QString::number(treasury);
}

// Answers real boxes as they come, noting what the window shows meanwhile.
// A box beyond the actions is cancelled, so that the test fails, not hangs.
class LiveBoxes {
public:
    // An event does not return while its box is open, so the answers have to come from inside the
    // box's own event loop. The timer fires there every 10 ms. The object must therefore exist
    // before the event is played, and the form must outlive it, as it is held by reference.
    LiveBoxes(TForm1& form, const QStringList& actions) : form_(form), actions_(actions)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answerOpenBox(); });
        poll_.start(10);
    }
    const QStringList& noted() const { return noted_; }

private:
    void answerOpenBox()
    {
        // Most ticks may find no box, or one not yet on screen; those do nothing and use up no
        // action.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Noted before the key is sent, because the answer lets the event go on and change the
        // window. Surplus boxes are noted too, so the list grows longer than the expected one.
        noted_ << seen(shown(form_.Label3) ? form_.Label3->text() : QStringLiteral("-"), shown(form_.SG1),
                       form_.MP1->FileName(), form_.kol[Money]);
        // A box without a focus widget takes the key itself, as the key functions need a widget to
        // send to.
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        // Taking the action out of the list before acting on it gives the next box the next
        // action.
        const QString action = actions_.isEmpty() ? QStringLiteral("[Cancel]") : actions_.takeFirst();
        if (action == u"[OK]") {
            QTest::keyClick(focus, Qt::Key_Return);
        } else if (action == u"[Cancel]") {
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            // Anything else is typed into the input box and confirmed, the live counterpart of an
            // entered step in queue.
            QTest::keyClicks(focus, action);
            QTest::keyClick(focus, Qt::Key_Return);
        }
    }

    TForm1& form_;
    QStringList actions_;
    QStringList noted_;
    QTimer poll_;
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data", and a fresh
// Stage is built for every row, so no ledger or window state passes from one row to the next.
class FortuneTest : public QObject {
    Q_OBJECT
private slots:
    // The title is also what failingCue expects on the error box, so it has to be set before any
    // of the tests run.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void dispatch_data();
    void dispatch();
    void war_data();
    void war();
    void treasuryEvents_data();
    void treasuryEvents();
    void whileAsked_data();
    void whileAsked();
    void failingCue_data();
    void failingCue();
};

void FortuneTest::dispatch_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("sound"); // the event's own sound, which is missing
    // The digit in a row name is the dispatcher's draw under that clock. Both 0 and 1 lead to war,
    // which is why five events take six rows.
    QTest::newRow("0 is war") << 36000006 << "Audio\\voev1.wav";
    QTest::newRow("1 war") << 36000012 << "Audio\\voev1.wav";
    QTest::newRow("2 wife") << 36000017 << "Audio\\gena1.wav";
    QTest::newRow("3 daughter") << 36000022 << "Audio\\doch1.wav";
    QTest::newRow("4 offer") << 36000000 << "Audio\\ban1.wav";
    QTest::newRow("5 inheritance") << 36000001 << "Audio\\voev2.wav";
}

// Without their sounds the events stop at once, naming the sound they tried.
void FortuneTest::dispatch()
{
    QFETCH(int, clock);
    QFETCH(QString, sound);
    Stage stage(clock);
    for (const char* file :
         {"Audio/voev1.wav", "Audio/gena1.wav", "Audio/doch1.wav", "Audio/ban1.wav", "Audio/voev2.wav"})
        stage.run.remove(QString::fromLatin1(file));
    // No answer is queued, since the missing sound must stop the event before it asks anything.
    platform::ScriptedDialogs dialogs;
    stage.play(0);
    // The player keeps the name of a sound it failed to open, and that name tells which event the
    // dispatcher chose.
    QCOMPARE(stage.form.MP1->FileName(), sound);
    // A single box, and that one the error, shows that no question came before the failure.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    // Stage showed this button, so its being hidden now is the work of the played event.
    QVERIFY(!shown(stage.form.BitBtn2));
}

void FortuneTest::war_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QList<int>>("before"); // treasury, land, food, soldiers, soldier price
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QList<int>>("after"); // treasury, land, food, soldiers
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reminder");

    // 36000027 with 2 soldiers: scouted 6, reinforcement 5, enemy 11.
    const int c11 = 36000027;
    // The soldier price of 150 makes 3 recruits cost 450, 8 cost 1200 and 9 cost 1350, all within
    // 5000, so these rows turn on strength and not on money.
    const QList<int> rich{5000, 10, 300, 2, 150};
    // Declining loses the soldiers and leaves a treasury of 1, from 5000 here and from -300 in the
    // next row. Land and food stay. The reminder is not shown, unlike after a battle that was
    // fought and lost.
    QTest::newRow("declined") << c11 << QList<int>{5000, 10, 300, 7, 150} << QStringList{"[Cancel]"}
                              << QStringList{warAsked} << QList<int>{1, 10, 300, 0} << defeat << false;
    QTest::newRow("declined in debt") << c11 << QList<int>{-300, 10, 300, 0, 150} << QStringList{"[Cancel]"}
                                      << QStringList{warAsked} << QList<int>{1, 10, 300, 0} << defeat << false;
    // 2 soldiers and 3 recruits make 5 against 11. A lost battle empties the treasury to 0, not to
    // the 1 left by declining.
    QTest::newRow("lost") << c11 << rich << QStringList{"[OK]", "3"} << QStringList{warAsked, recruitsAsked}
                          << QList<int>{0, 10, 300, 0} << defeat << true;
    // 2 + 8 = 10, one short of the enemy's 11; with the next row it pins the boundary between
    // defeat and victory.
    QTest::newRow("lost by one") << c11 << rich << QStringList{"[OK]", "8"} << QStringList{warAsked, recruitsAsked}
                                 << QList<int>{0, 10, 300, 0} << defeat << true;
    // 2 + 9 = 11 equals the enemy, and a tie is a victory. The treasury pays 1350 and gains 500
    // for each of the 11 enemies, ending at 9150; the 11 soldiers double to 22, land rises by 4
    // and food by 100.
    QTest::newRow("won on equal strength")
        << c11 << rich << QStringList{"[OK]", "9"} << QStringList{warAsked, recruitsAsked}
        << QList<int>{5000 - 9 * 150 + 11 * 500, 14, 400, 22} << victory << true;

    // 36000012 with 20 soldiers: scouted 5, reinforcement 9, enemy 14.
    const int c14 = 36000012;
    const QList<int> army{1000, 10, 300, 20, 150};
    // With no recruits 20 soldiers beat 14: the treasury grows by 7000 to 8000 and the soldiers
    // double to 40. The next three rows share this result because each of their entries counts as
    // 0 recruits.
    const QList<int> wonWithArmy{1000 + 14 * 500, 14, 400, 40};
    QTest::newRow("recruits cancelled") << c14 << army << QStringList{"[OK]", "[Cancel input]"}
                                        << QStringList{warAsked, recruitsAsked} << wonWithArmy << victory << true;
    QTest::newRow("recruits empty") << c14 << army << QStringList{"[OK]", ""} << QStringList{warAsked, recruitsAsked}
                                    << wonWithArmy << victory << true;
    // The trailing space makes "3 " no number. Read as 3 it would cost 450 and leave 46 soldiers.
    QTest::newRow("recruits no number") << c14 << army << QStringList{"[OK]", "3 "}
                                        << QStringList{warAsked, recruitsAsked} << wonWithArmy << victory << true;
    // Negative recruits are soldiers sold back: 20 - 6 = 14 still ties with the enemy, the
    // treasury first gains 900, and the 14 who remain double to 28.
    QTest::newRow("negative recruits") << c14 << army << QStringList{"[OK]", "-6"}
                                       << QStringList{warAsked, recruitsAsked}
                                       << QList<int>{1000 + 6 * 150 + 14 * 500, 14, 400, 28} << victory << true;
    // One more sold leaves 13 against 14, and the 1050 earned is lost with the rest of the
    // treasury.
    QTest::newRow("negative recruits lose")
        << c14 << army << QStringList{"[OK]", "-7"} << QStringList{warAsked, recruitsAsked} << QList<int>{0, 10, 300, 0}
        << defeat << true;

    // 7 recruits cost 1050, more than the 1000 held. After the shortage box the event starts over
    // from the war question, not from the recruits box, so it can still be declined.
    QTest::newRow("refused, then declined")
        << c11 << QList<int>{1000, 10, 300, 2, 150} << QStringList{"[OK]", "7", "[OK]", "[Cancel]"}
        << QStringList{warAsked, recruitsAsked, warShortage, warAsked} << QList<int>{1, 10, 300, 0} << defeat << false;
    // A cost of 0 is more than -100, so the check refuses it. The offer behaves differently: there
    // a stake of 0 is taken in debt.
    QTest::newRow("in debt even 0 recruits are refused")
        << c11 << QList<int>{-100, 10, 300, 2, 150} << QStringList{"[OK]", "0", "[OK]", "[Cancel]"}
        << QStringList{warAsked, recruitsAsked, warShortage, warAsked} << QList<int>{1, 10, 300, 0} << defeat << false;
    // 36000016 with 2 soldiers: scouted 3, reinforcement 1, enemy 4.
    QTest::newRow("refused, then all the treasury")
        << 36000016 << QList<int>{900, 10, 300, 2, 150} << QStringList{"[OK]", "7", "[OK]", "[OK]", "6"}
        << QStringList{warAsked, recruitsAsked, warShortage, warAsked, recruitsAsked}
        << QList<int>{4 * 500, 14, 400, 16} << victory << true;

    // Beyond 32 bits. A cost of (2^31 - 1)^2 wraps round to 1 but is refused.
    QTest::newRow("huge cost refused") << c11 << QList<int>{5, 10, 300, 2, max32}
                                       << QStringList{"[OK]", "2147483647", "[OK]", "[Cancel]"}
                                       << QStringList{warAsked, recruitsAsked, warShortage, warAsked}
                                       << QList<int>{1, 10, 300, 0} << defeat << false;
    // -2^31 recruits pay the treasury up to its bound and leave -1 soldiers.
    QTest::newRow("huge negative recruits")
        << 36000000 << QList<int>{1000, 10, 300, max32, max32} << QStringList{"[OK]", "-2147483648"}
        << QStringList{warAsked, recruitsAsked} << QList<int>{0, 10, 300, 0} << defeat << true;
    // 36000000 with 2^31 - 1 soldiers: scouted 1748978303, reinforcement 61519490.
    QTest::newRow("huge victory") << 36000000 << QList<int>{2147483000, max32 - 2, max32 - 50, max32, 150}
                                  << QStringList{"[OK]", "[Cancel input]"} << QStringList{warAsked, recruitsAsked}
                                  << QList<int>{max32, max32, max32, max32} << victory << true;
}

// Plays the war directly, without the dispatcher, so the clock seeds the war's own draws and the
// table can foresee them.
void FortuneTest::war()
{
    QFETCH(int, clock);
    QFETCH(QList<int>, before);
    QFETCH(QStringList, script);
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, after);
    QFETCH(QString, text);
    QFETCH(bool, reminder);
    Stage stage(clock, before);
    platform::ScriptedDialogs dialogs;
    queue(dialogs, script);
    stage.play(1);
    const TForm1& form = stage.form;
    // Compared before the ledger, since a wrong order of boxes means the script's answers went to
    // other questions than intended.
    QCOMPARE(fixture::boxesAsked(dialogs), asked);
    // The outer brackets keep the macro from splitting the braced list at its commas.
    QCOMPARE((QList<int>{form.kol[Money], form.kol[Land], form.kol[Food], form.kol[Soldiers]}), after);
    // The price is read in working out the cost but must not be changed by the war.
    QCOMPARE(form.cena[Soldiers], before[4]);
    checkEnded(form, text, reminder);
}

void FortuneTest::treasuryEvents_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("treasury");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("text");

    // The wife (2) and the daughter (3). Of a treasury of 10, 36000010 asks
    // 1, 36000022 asks 5, 36000029 asks 7; giving costs half, rounded to even.
    struct Asker {
        // The two askers share their arithmetic and differ in event number, question and closing
        // texts, so one loop writes the rows for both.
        int event;
        const char* name;
        QString asked, given, refused;
    };
    const Asker askers[] = {
        {2, "wife", wifeAsked, QStringLiteral("Жена осталась довольной"), QStringLiteral("Жена обиделась и ушла !")},
        {3, "daughter", daughterAsked, QStringLiteral("Влюблённые довольны Вашим Величеством"),
         QStringLiteral("Жених дочери скрылся и прихватил деньги !")}};
    struct Ask {
        // The half is written out in the table instead of being computed, so the expected value
        // does not lean on the rounding under test.
        int clock, request, halfRounded;
    };
    const QStringList give{"[OK]"}, refuse{"[Cancel]"};
    for (const Asker& who : askers) {
        const QStringList asked{who.asked};
        // Half of 1 is 0.5 and rounds to 0, half of 5 is 2.5 and rounds to 2, half of 7 is 3.5 and
        // rounds to 4. Giving therefore leaves 10, 8 and 6 of the treasury of 10.
        for (const Ask& a : {Ask{36000010, 1, 0}, Ask{36000022, 5, 2}, Ask{36000029, 7, 4}}) {
            QTest::addRow("%s given %d", who.name, a.request)
                << who.event << a.clock << 10 << give << asked << 10 - a.halfRounded << who.given;
            // Refusing costs the whole request, twice what giving does before rounding: 9, 5 and 3
            // are left.
            QTest::addRow("%s refused %d", who.name, a.request)
                << who.event << a.clock << 10 << refuse << asked << 10 - a.request << who.refused;
        }
        // With nothing in the treasury neither answer changes the sum, but the question is still
        // asked and the closing text still depends on the answer.
        QTest::addRow("%s given, empty", who.name) << who.event << 36000000 << 0 << give << asked << 0 << who.given;
        QTest::addRow("%s refused, empty", who.name)
            << who.event << 36000000 << 0 << refuse << asked << 0 << who.refused;
        // In debt 36000006 asks 11644190: giving half has no floor, refusing has.
        QTest::addRow("%s given in debt", who.name)
            << who.event << 36000006 << -100 << give << asked << -100 - 5822095 << who.given;
        // Taking 11644190 from -100 would end far below zero; the floor brings the treasury up to
        // 0, so refusing wipes out the debt.
        QTest::addRow("%s refused in debt", who.name)
            << who.event << 36000006 << -100 << refuse << asked << 0 << who.refused;
    }

    // The offer (4). Each clock draws a rate, then the bank's fate: 40 or less fails.
    const QStringList once{stakeAsked};
    // The two clocks around the limit differ in outcome by a single point of fate, 40 against 41.
    // The rate is drawn first in either case, though a failed bank pays nothing whatever the rate.
    const int failsAt40 = 36000033;   // 254 %, 40
    const int paysAt41 = 36000121;    // 183 %, 41
    const int onePercent = 36000261;  // 1 %, 57
    const int noPercent = 36000484;   // 0 %, 58
    const int manyPercent = 36000001; // 253 %, 85
    // The stake of 100 is gone and nothing comes back: 1000 - 100 = 900.
    QTest::newRow("offer failed at 40") << 4 << failsAt40 << 1000 << QStringList{"100"} << once << 900 << bankFailed;
    // The stake is not returned on top of the profit. 183 % of 100 pays 183, so the treasury ends
    // at 900 + 183 = 1083.
    QTest::newRow("offer paid at 41") << 4 << paysAt41 << 1000 << QStringList{"100"} << once << 900 + 183
                                      << profit(183);
    // A rate of 1 % makes exact halves, which show rounding to even: 50 gives 0.5 and pays 0, 150
    // gives 1.5 and pays 2, 250 gives 2.5 and pays 2 again.
    QTest::newRow("1 % on 50 rounds to 0") << 4 << onePercent << 1000 << QStringList{"50"} << once << 950 << profit(0);
    QTest::newRow("1 % on 150 rounds to 2")
        << 4 << onePercent << 1000 << QStringList{"150"} << once << 852 << profit(2);
    QTest::newRow("1 % on 250 rounds to 2")
        << 4 << onePercent << 1000 << QStringList{"250"} << once << 752 << profit(2);
    // The bank did not fail here, so the text is the one for a profit, of 0, and not the one for a
    // failed bank.
    QTest::newRow("0 % loses the stake") << 4 << noPercent << 1000 << QStringList{"100"} << once << 900 << profit(0);
    // A stake equal to the treasury is allowed; the next row shows that one more is refused and
    // asked for again.
    QTest::newRow("all the treasury staked")
        << 4 << paysAt41 << 100 << QStringList{"100"} << once << 183 << profit(183);
    QTest::newRow("above the treasury, new offer")
        << 4 << paysAt41 << 100 << QStringList{"101", "[OK]", "100"}
        << QStringList{stakeAsked, offerShortage, stakeAsked} << 183 << profit(183);
    // Staking -200 first raises 100 to 300, then the negative profit of 366 is taken, ending at
    // -66. This event puts no floor at 0.
    QTest::newRow("negative stake") << 4 << paysAt41 << 100 << QStringList{"-200"} << once << 300 - 366 << profit(-366);
    // Nothing staked is always taken, also in debt.
    QTest::newRow("0 staked in debt") << 4 << paysAt41 << -500 << QStringList{"0"} << once << -500 << profit(0);
    // Empty input counts as a stake of 0, just like the row above.
    QTest::newRow("empty stake in debt") << 4 << paysAt41 << -500 << QStringList{""} << once << -500 << profit(0);
    // Cancelling does not call the event off: it is a stake of 0, the bank's fate still applies,
    // and the closing text is that of a failed bank.
    QTest::newRow("stake cancelled in debt")
        << 4 << failsAt40 << -500 << QStringList{"[Cancel input]"} << once << -500 << bankFailed;
    // 253 % of the largest sum does not fit in 32 bits, so the profit stops at the bound. The
    // stake had emptied the treasury, which then holds just that profit.
    QTest::newRow("huge profit") << 4 << manyPercent << max32 << QStringList{"2147483647"} << once << max32
                                 << profit(max32);
    // The treasury is bounded after every step: 100 + 2147483648 stops at 2147483647, and adding
    // the bounded profit of -2147483648 gives -1. Bounding only the final sum would give another
    // result.
    QTest::newRow("huge negative stake") << 4 << manyPercent << 100 << QStringList{"-2147483648"} << once << -1
                                         << profit(min32);

    // The inheritance (5). 36000000 gives 814 of 1000; in debt 36000006
    // draws 11644190 from -300.
    const QStringList inheritance{inheritanceAsked};
    const QString taken = QStringLiteral("Вас ждёт сюрприз !");
    const QString declined = QStringLiteral("Родственники покинули королевство !");
    // Taking adds the drawn 814 to the 1000 held; declining, in the next row, leaves the 1000
    // alone.
    QTest::newRow("inheritance taken") << 5 << 36000000 << 1000 << give << inheritance << 1814 << taken;
    QTest::newRow("inheritance declined") << 5 << 36000000 << 1000 << refuse << inheritance << 1000 << declined;
    QTest::newRow("inheritance taken, empty") << 5 << 36000000 << 0 << give << inheritance << 0 << taken;
    // The debt is cleared before the inheritance is added, so the result is the full 11644190 and
    // not 300 less. Declining keeps the cleared 0, as the next row shows.
    QTest::newRow("inheritance taken in debt") << 5 << 36000006 << -300 << give << inheritance << 11644190 << taken;
    QTest::newRow("inheritance declined in debt") << 5 << 36000006 << -300 << refuse << inheritance << 0 << declined;
    // The sum would pass the bound, so the treasury stays where it was.
    QTest::newRow("huge inheritance") << 5 << 36000000 << max32 << give << inheritance << max32 << taken;
}

// The events that only move the treasury.
void FortuneTest::treasuryEvents()
{
    QFETCH(int, event);
    QFETCH(int, clock);
    QFETCH(int, treasury);
    QFETCH(QStringList, script);
    QFETCH(QStringList, asked);
    QFETCH(int, after);
    QFETCH(QString, text);
    // The land, food and soldiers are the same for each row, which lets one check below show that
    // these events leave them alone.
    Stage stage(clock, {treasury, 10, 300, 2, 150});
    platform::ScriptedDialogs dialogs;
    queue(dialogs, script);
    stage.play(event);
    const TForm1& form = stage.form;
    QCOMPARE(fixture::boxesAsked(dialogs), asked);
    QCOMPARE(form.kol[Money], after);
    QCOMPARE((QList<int>{form.kol[Land], form.kol[Food], form.kol[Soldiers]}), (QList<int>{10, 300, 2}));
    // Unlike a declined war, these four events end with the reminder shown whatever the answer
    // was.
    checkEnded(form, text, true);
}

void FortuneTest::whileAsked_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("treasury");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("seen");

    const QString war = QStringLiteral("Audio\\voev1.wav");
    const QString shortage = QStringLiteral("Audio\\netden.wav");
    const QString scouted6 = QStringLiteral("Разведка противника: 6 человек");
    // The war question comes with the text hidden; the scouted number appears with the recruits
    // box. Reinforcements are not shown, so the window names 6 while the enemy is 11.
    QTest::newRow("war") << 1 << 36000027 << 5000 << QStringList{"[OK]", "3"}
                         << QStringList{seen("-", true, war, 5000), seen(scouted6, true, war, 5000)};
    // 7 recruits cost 1050 of 1000. The grid is hidden under the shortage box and the sound is the
    // shortage's; when the question returns, the grid, the war sound and the hidden text are as
    // they were at first.
    QTest::newRow("war refused") << 1 << 36000027 << 1000 << QStringList{"[OK]", "7", "[OK]", "[Cancel]"}
                                 << QStringList{seen("-", true, war, 1000), seen(scouted6, true, war, 1000),
                                                seen(scouted6, false, shortage, 1000), seen("-", true, war, 1000)};
    // The request is already on screen when the question opens, and the treasury is still
    // untouched.
    QTest::newRow("wife") << 2 << 36000022 << 10 << QStringList{"[OK]"}
                          << QStringList{seen("Х О Ч У  5  буксиков", true, "Audio\\gena1.wav", 10)};
    QTest::newRow("daughter") << 3 << 36000029 << 10 << QStringList{"[Cancel]"}
                              << QStringList{seen("Х О Ч У  З А М У Ж   и 7  буксиков", true, "Audio\\doch1.wav", 10)};
    const QString onePercent = QStringLiteral("Предлагаю вложить деньги под 1  процентов !");
    const QString offer = QStringLiteral("Audio\\ban1.wav");
    // Here the grid stays up under the shortage box, unlike in the war. The rate of 1 % is kept
    // and the offer's sound plays again for the second round.
    QTest::newRow("offer refused") << 4 << 36000261 << 100 << QStringList{"101", "[OK]", "0"}
                                   << QStringList{seen(onePercent, true, offer, 100),
                                                  seen(onePercent, true, shortage, 100),
                                                  seen(onePercent, true, offer, 100)};
    // The inheritance leaves the last text up, here the one of the first year.
    QTest::newRow("inheritance") << 5 << 36000000 << -300 << QStringList{"[OK]"}
                                 << QStringList{seen("Ваш первоначальный капитал:", true, "Audio\\voev2.wav", 0)};
}

void FortuneTest::whileAsked()
{
    QFETCH(int, event);
    QFETCH(int, clock);
    QFETCH(int, treasury);
    QFETCH(QStringList, actions);
    // Hides the helper function of the same name within this test; the strings were already built
    // with it in the data slot.
    QFETCH(QStringList, seen);
    Stage stage(clock, {treasury, 10, 300, 2, 150});
    stage.form.show();
    // Gives the inheritance row a known text to find, as that event sets none before its question.
    // In the war rows the same text must not be seen.
    stage.form.Label3->setCaption(QStringLiteral("Ваш первоначальный капитал:"));
    // No scripted dialogs exist in this test, so real boxes open and the poller has to be running
    // before the event is played.
    LiveBoxes boxes(stage.form, actions);
    stage.play(event);
    QCOMPARE(boxes.noted(), seen);
    // Shows that the event ran to its end after the last answer.
    QVERIFY(shown(stage.form.BitBtn1));
}

void FortuneTest::failingCue_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("asked"); // before the error box
    QTest::addColumn<QString>("sound");     // the sound last tried
    QTest::addColumn<QString>("clip");      // the clip that plays

    const QString none;
    // The war plays its sound before its clip, so with the sound missing no clip is loaded. In the
    // next row the sound has already been set when the clip fails.
    QTest::newRow("war sound") << 1 << "Audio/voev1.wav" << QStringList{} << QStringList{} << "Audio\\voev1.wav"
                               << none;
    QTest::newRow("war clip") << 1 << "Voev/v.avi" << QStringList{} << QStringList{} << "Audio\\voev1.wav" << none;
    // Stage starts with 1000, and 7 recruits at 150 cost 1050, which leads to the shortage sound.
    // The war's clip was started earlier and remains loaded.
    QTest::newRow("war shortage") << 1 << "Audio/netden.wav" << QStringList{"[OK]", "7"}
                                  << QStringList{warAsked, recruitsAsked} << "Audio\\netden.wav"
                                  << "Voev\\v.avi";
    // The other four events start the clip first, so a missing clip leaves the player without a
    // sound name.
    QTest::newRow("wife clip") << 2 << "Gena/g.avi" << QStringList{} << QStringList{} << none << none;
    QTest::newRow("wife sound") << 2 << "Audio/gena1.wav" << QStringList{} << QStringList{} << "Audio\\gena1.wav"
                                << "Gena\\g.avi";
    QTest::newRow("daughter clip") << 3 << "Doch/d.avi" << QStringList{} << QStringList{} << none << none;
    QTest::newRow("daughter sound") << 3 << "Audio/doch1.wav" << QStringList{} << QStringList{} << "Audio\\doch1.wav"
                                    << "Doch\\d.avi";
    QTest::newRow("offer clip") << 4 << "Bandit/b.avi" << QStringList{} << QStringList{} << none << none;
    QTest::newRow("offer sound") << 4 << "Audio/ban1.wav" << QStringList{} << QStringList{} << "Audio\\ban1.wav"
                                 << "Bandit\\b.avi";
    // One more than the treasury of 1000 is enough to reach the shortage sound after the stake has
    // been asked for.
    QTest::newRow("offer shortage") << 4 << "Audio/netden.wav" << QStringList{"1001"} << QStringList{stakeAsked}
                                    << "Audio\\netden.wav"
                                    << "Bandit\\b.avi";
    QTest::newRow("inheritance clip") << 5 << "Voev/v.avi" << QStringList{} << QStringList{} << none << none;
    QTest::newRow("inheritance sound") << 5 << "Audio/voev2.wav" << QStringList{} << QStringList{} << "Audio\\voev2.wav"
                                       << "Voev\\v.avi";
}

void FortuneTest::failingCue()
{
    QFETCH(int, event);
    QFETCH(QString, file);
    QFETCH(QStringList, script);
    QFETCH(QStringList, asked);
    QFETCH(QString, sound);
    QFETCH(QString, clip);
    Stage stage(36000027);
    // Removed once the form stands, so the failure falls in the event and not in the form's
    // construction.
    stage.run.remove(file);
    const TForm1& form = stage.form;
    const auto kol = form.kol;
    platform::ScriptedDialogs dialogs;
    queue(dialogs, script);
    stage.play(event);

    // The one extra box is the error itself. Checking the count first also makes sure that there
    // is a last box to look at.
    QCOMPARE(dialogs.shown().size(), asked.size() + 1);
    QCOMPARE(fixture::boxesAsked(dialogs).mid(0, asked.size()), asked);
    const platform::ShownBox& error = dialogs.shown().last();
    QCOMPARE(error.kind, platform::BoxKind::Error);
    QCOMPARE(error.title, QStringLiteral("Тавелира"));
    // The clip's error carries the message "Cannot open AVI", and the box shows it with a full
    // stop added. For a sound the wording is left open and just has to be there.
    if (file.endsWith(u".avi"))
        QCOMPARE(error.text, QStringLiteral("Cannot open AVI."));
    else
        QVERIFY(!error.text.isEmpty());
    // The two players differ after a failure: the sound player holds the name it failed on, while
    // the clip player still has the name of the clip before, or none.
    QCOMPARE(form.MP1->FileName(), sound);
    QCOMPARE(form.Animate1->FileName(), clip);
    // A failing cue must leave the ledger alone, also in the shortage rows, where the refused sum
    // was entered but not taken.
    QVERIFY(form.kol == kol);
    QCOMPARE(form.cena[Soldiers], 150);
    // The opposite of checkEnded: the event broke off before its end, so neither its closing
    // button nor the reminder may appear.
    QVERIFY(!shown(form.BitBtn1));
    QVERIFY(!shown(form.Label6));
}

// Creates the application object that the forms and boxes need, then runs the slots.
QTEST_MAIN(FortuneTest)
#include "tst_fortune.moc"
