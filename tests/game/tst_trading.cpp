// SPDX-License-Identifier: GPL-3.0-or-later
// The market as the player meets it: the entry field's key filter, Buy and
// Sell on the chosen row at the year's foreseen prices, their refusals, and
// a refusal whose cue cannot be played.

#include "gamefixture.h"

#include <QClipboard>

namespace {

// Drives the market's entry field and its two trade buttons and checks the ledger, the message,
// the loaded sound and the grid after each attempt. A fixed clock makes the year's prices
// foreseeable, so the table can place a treasury exactly at, or one coin below, the cost of a lot.
// A helper struct owns the form and takes it from the start screen into a reign, sets the two
// amounts that matter and fills the field by typing or by pasting. The refusals are run a second
// time with their sound file removed, which shows how far a refusal gets before its message.
constexpr qint32 morning = 31415926; // 08:43:35.926
constexpr qint32 top = 2147483647;

// This text and the next differ by a single space in the first line. They are compared literally
// with what the boxes show, so they must stay two constants.
const QString filterWarning = QStringLiteral("В А Ш Е    В Е Л И Ч Е С Т В О !\r      Н Е       Д У Р И Т Е !");
const QString rowOneRefusal = QStringLiteral("В А Ш Е     В Е Л И Ч Е С Т В О !\r      Н Е       Д У Р И Т Е !");
const QString notEnoughMoney = QStringLiteral("ВАШЕ      ВЕЛИЧЕСТВО !\r Не     хватает     денег !");
const QString notEnoughStock = QStringLiteral(
    "В А Ш Е           В Е Л И Ч Е С Т В О !\rВ    королевстве   столько   нет !");

const QString refusalSound = QStringLiteral("Audio\\nedur.wav");
const QString shortageSound = QStringLiteral("Audio\\netden.wav");
const QString openingSound = QStringLiteral("Audio\\del1.wav"); // still loaded: no cue since

// The first trading year of a reign started with the clock at `morning`.
struct Market {
    // Without a reign the form stays on the start screen, where the key filter has to work as
    // well.
    explicit Market(bool reignStarted = true)
    {
        fixture::showStartScreen(form);
        if (reignStarted)
            fixture::startReign(form, QStringLiteral("3"));
    }
    // The treasury and the chosen row's holding as a case needs them; the
    // grid goes on showing the endowment until the next refresh.
    void set(TForm1::LedgerRow row, qint32 treasury, qint32 holding)
    {
        // The row is chosen through the form first, and the amounts are then written straight into
        // the ledger, so no refresh runs in between to show them.
        fixture::chooseRow(form, row);
        form.kol[Money] = treasury;
        // On the money row the treasury is the holding, so the separate holding is ignored there.
        if (row != Money)
            form.kol[row] = holding;
        // Gives the field the keyboard focus. It must also leave the field empty, since enter()
        // expects the text to equal the entry exactly.
        QTest::mouseClick(form.Edit1, Qt::LeftButton);
    }
    // Typed text passes through the key filter, which rejects a minus sign. Negative entries can
    // therefore only arrive by pasting with Shift+Insert.
    void enter(const QString& entry, bool pasted)
    {
        if (pasted) {
            QGuiApplication::clipboard()->setText(entry);
            QTest::keyClick(form.Edit1, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(form.Edit1, entry);
        }
        // A failure here marks the test as failed but returns only from this helper; the calling
        // test runs on to its own checks.
        QCOMPARE(form.Edit1->text(), entry);
    }
    void press(bool buying) { QTest::mouseClick(buying ? form.Button11 : form.Button12, Qt::LeftButton); }
    // The first full refresh of a reign writes the price of the science row.
    bool refreshed() const { return form.SG1->Cells(2, Science) == QStringLiteral("1"); }

    fixture::RunFolder run;
    fixture::FixedClock clock{morning};
    TForm1 form{120};
};

} // namespace

class TradingTest : public QObject {
    Q_OBJECT
private slots:
    // The title set here is the one expected on the error box when a sound cannot be played.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void keyFilter_data();
    void keyFilter();
    void keyFilterWithoutItsCue();
    void trades_data();
    void trades();
    void refusalWithoutItsCue_data();
    void refusalWithoutItsCue();
};

// Each row is applied to a field that already holds "12" with the cursor at its end. Accepted keys
// edit that text, while a refused one leaves the field empty after the warning.
void TradingTest::keyFilter_data()
{
    QTest::addColumn<bool>("duringReign");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("typed"); // characters no key code of QtTest stands for
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("refused");

    // Adds one key click for each argument, in order; with no arguments the list stays empty, for
    // rows that only type a character. Clicks with a modifier need their own lists below.
    const auto keys = [](auto... events) {
        QTestEventList list;
        (list.addKeyClick(events), ...);
        return list;
    };
    QTestEventList ctrlV;
    ctrlV.addKeyClick(Qt::Key_V, Qt::ControlModifier);
    QTestEventList shiftInsert;
    shiftInsert.addKeyClick(Qt::Key_Insert, Qt::ShiftModifier);

    QTest::newRow("digit") << true << keys('3') << ""
                           << "123" << false;
    QTest::newRow("Latin letter") << true << keys('a') << ""
                                  << "" << true;
    QTest::newRow("Cyrillic letter") << true << keys() << "ж"
                                     << "" << true;
    QTest::newRow("blank") << true << keys(' ') << ""
                           << "" << true;
    QTest::newRow("minus") << true << keys('-') << ""
                           << "" << true;
    // Backspace is refused like a letter, and the whole field is cleared, not just its last digit.
    // Enter and Escape below behave the same way.
    QTest::newRow("Backspace empties all") << true << keys(Qt::Key_Backspace) << ""
                                           << "" << true;
    QTest::newRow("Enter") << true << keys(Qt::Key_Return) << ""
                           << "" << true;
    QTest::newRow("Escape") << true << keys(Qt::Key_Escape) << ""
                            << "" << true;
    QTest::newRow("Ctrl+V") << true << ctrlV << ""
                            << "" << true;
    // Left puts the cursor between 1 and 2, and Delete removes the 2. Neither key is stopped by
    // the filter, unlike Backspace.
    QTest::newRow("Left and Delete edit") << true << keys(Qt::Key_Left, Qt::Key_Delete) << ""
                                          << "1" << false;
    QTest::newRow("Home and a digit") << true << keys(Qt::Key_Home, '9') << ""
                                      << "912" << false;
    // The clipboard holds "-5", which lands behind "12" without a warning. The row for Ctrl+V has
    // the same clipboard but is refused.
    QTest::newRow("Shift+Insert pastes unfiltered") << true << shiftInsert << ""
                                                    << "12-5" << false;
    QTest::newRow("start screen: letter") << false << keys('x') << ""
                                          << "" << true;
    QTest::newRow("start screen: Backspace") << false << keys(Qt::Key_Backspace) << ""
                                             << "" << true;
}

void TradingTest::keyFilter()
{
    QFETCH(bool, duringReign);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(bool, refused);
    Market market(duringReign);
    TForm1& form = market.form;
    // Set for every row, so that the two ways of pasting find the same known text instead of
    // whatever the desktop's clipboard held.
    QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    QTest::keyClicks(form.Edit1, QStringLiteral("12"));
    // Rows without a refusal must leave the sound as it was, and that differs between the start
    // screen and a reign, so it is read from the form.
    const QString soundBefore = form.MP1->FileName();
    platform::ScriptedDialogs dialogs;
    // Queued for the warning a refused key brings up; it has to be there before the keys are sent,
    // as the box is answered during the key's handling.
    dialogs.answer(platform::ModalResult::Ok);

    keys.simulate(form.Edit1);
    fixture::typeText(typed);

    QCOMPARE(form.Edit1->text(), field);
    QCOMPARE(form.MP1->FileName(), refused ? refusalSound : soundBefore);
    // Comparing the whole list also demands that a refusal shows its warning exactly once.
    QCOMPARE(dialogs.texts(), refused ? QStringList{filterWarning} : QStringList{});
    if (refused) {
        QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Warning);
        QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Warning"));
    }
}

// The refused character is still not inserted; the field keeps its text.
void TradingTest::keyFilterWithoutItsCue()
{
    Market market;
    TForm1& form = market.form;
    // Removed only after the reign has begun, so just the refusal meets the missing file.
    market.run.remove(QStringLiteral("Audio/nedur.wav"));
    QTest::mouseClick(form.Edit1, Qt::LeftButton);
    QTest::keyClicks(form.Edit1, QStringLiteral("12"));
    platform::ScriptedDialogs dialogs;
    QTest::keyClick(form.Edit1, 'a');
    // The error is the only box: failing to play the sound ends the refusal before its warning and
    // before the field is cleared, which is why "12" is still there.
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    QCOMPARE(form.Edit1->text(), QStringLiteral("12"));
}

void TradingTest::trades_data()
{
    QTest::addColumn<TForm1::LedgerRow>("row");
    QTest::addColumn<bool>("buying");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("treasury");
    QTest::addColumn<int>("holding");
    QTest::addColumn<int>("treasuryAfter");
    QTest::addColumn<int>("holdingAfter");
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::addColumn<QString>("sound");
    QTest::addColumn<bool>("refreshed");

    // Prices are foretold with the same clock value the form will start with, which lets the rows
    // state amounts as multiples of them.
    const fixture::FirstYear year(morning);
    const qint32 gold = year.cena[Gold], land = year.cena[Land], food = year.cena[Food];
    const bool buy = true, sell = false, typed = false, pasted = true;
    const QString none;
    const qint32 bottom = -top - 1;

    // A cost equal to the treasury is allowed: 5 units spend it to 0 and raise the holding from 10
    // to 15. The next two rows go past the limit, by a whole unit and by a single coin.
    QTest::newRow("buy exactly the treasury")
        << Food << buy << "5" << typed << 5 * food << 10 << 0 << 15 << none << openingSound << true;
    QTest::newRow("buy one unit more") << Food << buy << "6" << typed << 5 * food << 10 << 5 * food << 10
                                       << notEnoughMoney << shortageSound << true;
    QTest::newRow("buy one coin short") << Food << buy << "6" << typed << 6 * food - 1 << 10 << 6 * food - 1 << 10
                                        << notEnoughMoney << shortageSound << true;
    // Selling may empty a holding: 3 units leave 0 and bring three times the price. One more is
    // refused, and a shortage still refreshes the grid, unlike the refusals on the money row.
    QTest::newRow("sell exactly the holding")
        << Gold << sell << "3" << typed << 100 << 3 << 100 + 3 * gold << 0 << none << openingSound << true;
    QTest::newRow("sell one unit more") << Gold << sell << "4" << typed << 100 << 3 << 100 << 3 << notEnoughStock
                                        << shortageSound << true;

    for (const bool buying : {buy, sell}) {
        const char* trade = buying ? "buy" : "sell";
        // Money cannot be traded for itself. The refusal does not depend on the entry, be it
        // empty, an ordinary number or one too large for 32 bits.
        for (const char* entry : {"", "5", "99999", "2147483647", "99999999999"})
            QTest::addRow("money: %s \"%s\"", trade, entry) << Money << buying << entry << typed << 1000 << 1000 << 1000
                                                            << 1000 << rowOneRefusal << refusalSound << false;
    }

    // Leading zeros do not change the number or its base: 7 units of land at a treasury of ten
    // prices leave three, and the holding goes from 1 to 8.
    QTest::newRow("007 buys 7") << Land << buy << "007" << typed << 10 * land << 1 << 3 * land << 8 << none
                                << openingSound << true;
    QTest::newRow("007 sells 7") << Land << sell << "007" << typed << 0 << 7 << 7 * land << 0 << none << openingSound
                                 << true;
    // An empty entry counts as 0: nothing moves and no box appears, yet the trade runs through and
    // refreshes the grid.
    QTest::newRow("empty field buys nothing")
        << Peasants << buy << "" << typed << 1000 << 2 << 1000 << 2 << none << openingSound << true;
    QTest::newRow("empty field sells nothing")
        << Peasants << sell << "" << typed << 1000 << 2 << 1000 << 2 << none << openingSound << true;
    // One more than the largest 32-bit value does not convert and counts as 0 too, rather than
    // wrapping to a negative number.
    QTest::newRow("2147483648 buys nothing")
        << Soldiers << buy << "2147483648" << typed << 1000 << 2 << 1000 << 2 << none << openingSound << true;
    QTest::newRow("99999999999 sells nothing")
        << Soldiers << sell << "99999999999" << typed << 1000 << 2 << 1000 << 2 << none << openingSound << true;

    // Investments trade at a price of 1, so treasury and holding move by the same number: 1000 and
    // 0 become 750 and 250.
    QTest::newRow("investment bought at 1")
        << Social << buy << "250" << typed << 1000 << 0 << 750 << 250 << none << openingSound << true;
    QTest::newRow("investment sold back at 1")
        << Production << sell << "100" << typed << 1000 << 250 << 1100 << 150 << none << openingSound << true;
    QTest::newRow("investment sold past the holding")
        << Science << sell << "251" << typed << 1000 << 250 << 1000 << 250 << notEnoughStock << shortageSound << true;
    QTest::newRow("investment bought past the treasury")
        << Science << buy << "1001" << typed << 1000 << 0 << 1000 << 0 << notEnoughMoney << shortageSound << true;

    // A negative purchase turns the trade round: the treasury gains five prices and the holding
    // drops from 10 to 5. The sale of -5 further down mirrors it, paying out five prices and
    // raising 10 to 15.
    QTest::newRow("pasted -5 bought") << Food << buy << "-5" << pasted << 1000 << 10 << 1000 + 5 * food << 5 << none
                                      << openingSound << true;
    QTest::newRow("pasted -5 bought below nothing")
        << Food << buy << "-5" << pasted << 0 << 0 << 5 * food << -5 << none << openingSound << true;
    QTest::newRow("pasted -5 sold") << Food << sell << "-5" << pasted << 1000 << 10 << 1000 - 5 * food << 15 << none
                                    << openingSound << true;
    QTest::newRow("pasted -5 sold into debt")
        << Food << sell << "-5" << pasted << 0 << 0 << -5 * food << 5 << none << openingSound << true;

    // At price 1 the largest treasury buys the largest holding, so both ends of the sum just fit
    // into 32 bits.
    QTest::newRow("the whole largest treasury spent")
        << Social << buy << "2147483647" << typed << top << 0 << 0 << top << none << openingSound << true;
    // The cost lies beyond 32 bits and must be compared with the treasury at full width. A wrapped
    // product could look affordable; the expected answer is the ordinary shortage of money.
    QTest::newRow("a lot costing beyond 32 bits")
        << Gold << buy << "2147483647" << typed << top << 0 << top << 0 << notEnoughMoney << shortageSound << true;
    // The purchase is affordable, but the holding would become 2147483648. A result that does not
    // fit is refused with the money row's text, changes nothing and skips the refresh.
    QTest::newRow("holding beyond the largest")
        << Social << buy << "1" << typed << 1000 << top << 1000 << top << rowOneRefusal << refusalSound << false;
    QTest::newRow("treasury beyond the largest")
        << Social << sell << "2147483647" << typed << 1 << top << 1 << top << rowOneRefusal << refusalSound << false;
    // Buying this amount would credit the treasury with 2147483648 times the price. The sale in
    // the next row would instead raise the holding from 0 to 2147483648, so one entry tests both
    // results.
    QTest::newRow("pasted -2147483648 bought")
        << Gold << buy << "-2147483648" << pasted << 0 << 0 << 0 << 0 << rowOneRefusal << refusalSound << false;
    QTest::newRow("pasted -2147483648 sold")
        << Gold << sell << "-2147483648" << pasted << 0 << 0 << 0 << 0 << rowOneRefusal << refusalSound << false;
    // The lower bound is guarded as well: the holding already stands at the smallest value, and
    // buying -1 would take it one below.
    QTest::newRow("holding below the smallest")
        << Production << buy << "-1" << pasted << 0 << bottom << 0 << bottom << rowOneRefusal << refusalSound << false;
}

void TradingTest::trades()
{
    QFETCH(TForm1::LedgerRow, row);
    QFETCH(bool, buying);
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(int, treasury);
    QFETCH(int, holding);
    QFETCH(int, treasuryAfter);
    QFETCH(int, holdingAfter);
    QFETCH(QString, message);
    QFETCH(QString, sound);
    QFETCH(bool, refreshed);
    Market market;
    TForm1& form = market.form;
    const fixture::FirstYear year(morning);
    // The rows were computed from foreseen prices, so the form's own must agree before any sum is
    // worth checking.
    for (int r = 2; r <= 6; ++r)
        QCOMPARE(form.cena[r], year.cena[r]);
    market.set(row, treasury, holding);
    QCOMPARE(form.stroka, row);
    market.enter(entry, pasted);
    // The expected ledger starts as a copy of the form's own, with only the treasury and the
    // chosen row changed. Comparing it whole proves that a trade touches no other row.
    QList<qint32> expected = fixture::rows(form.kol);
    expected[0] = treasuryAfter;
    // On the money row both amounts share one entry, which the line above has already set.
    if (row != Money)
        expected[row - Money] = holdingAfter;
    const QList<qint32> prices = fixture::rows(form.cena);
    // The grid still shows the treasury from the start of the reign, not the amount written by
    // set(), so a refresh that should not have happened would be noticed.
    const QString shownTreasury = form.SG1->Cells(1, Money);
    platform::ScriptedDialogs dialogs;
    dialogs.answer(platform::ModalResult::Ok);

    market.press(buying);

    QCOMPARE(fixture::rows(form.kol), expected);
    QCOMPARE(fixture::rows(form.cena), prices);
    QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Warning);
    QCOMPARE(form.MP1->FileName(), sound);
    // The field is emptied after a completed trade and after a refusal alike, once the sound could
    // be loaded.
    QVERIFY(form.Edit1->text().isEmpty());
    QCOMPARE(market.refreshed(), refreshed);
    if (refreshed) {
        QCOMPARE(form.SG1->Cells(1, Money), QString::number(treasuryAfter));
        QCOMPARE(form.SG1->Cells(3, Money), QString::number(treasuryAfter));
        QCOMPARE(form.SG1->Cells(1, row), QString::number(form.kol[row]));
        // The product is taken in 64 bits, so the check itself cannot overflow where a holding is
        // very large.
        QCOMPARE(qint64(form.stoim[row]), qint64(form.kol[row]) * form.cena[row]);
        QCOMPARE(form.SG1->Cells(3, row), QString::number(form.stoim[row]));
    } else {
        QCOMPARE(form.SG1->Cells(1, Money), shownTreasury);
    }
}

// Covers each kind of refusal with just the sound it needs removed. The last column is the text
// the field must still hold afterwards.
void TradingTest::refusalWithoutItsCue_data()
{
    QTest::addColumn<TForm1::LedgerRow>("row");
    QTest::addColumn<bool>("buying");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("treasury");
    QTest::addColumn<int>("holding");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("field");

    const qint32 food = fixture::FirstYear(morning).cena[Food];
    const QString refusal = QStringLiteral("Audio/nedur.wav"), shortage = QStringLiteral("Audio/netden.wav");
    // The empty entry has already been turned into "0" by the time the sound fails, and it stays
    // that way because the later clearing is not reached.
    QTest::newRow("money, empty field") << Money << true << "" << 1000 << 1000 << refusal << "0";
    QTest::newRow("money, sale") << Money << false << "5" << 1000 << 1000 << refusal << "5";
    QTest::newRow("not enough money") << Food << true << "6" << 5 * food << 0 << shortage << "6";
    QTest::newRow("not enough stock") << Gold << false << "4" << 0 << 3 << shortage << "4";
    // The lot costs 1 of the 1000 available, so only the holding's overflow can cause this
    // refusal.
    QTest::newRow("beyond 32 bits") << Social << true << "1" << 1000 << top << refusal << "1";
}

void TradingTest::refusalWithoutItsCue()
{
    QFETCH(TForm1::LedgerRow, row);
    QFETCH(bool, buying);
    QFETCH(QString, entry);
    QFETCH(int, treasury);
    QFETCH(int, holding);
    QFETCH(QString, missing);
    QFETCH(QString, field);
    Market market;
    TForm1& form = market.form;
    // The file goes after the form has opened the reign, leaving the opening with its full set of
    // media.
    market.run.remove(missing);
    market.set(row, treasury, holding);
    market.enter(entry, false);
    const QList<qint32> ledger = fixture::rows(form.kol);
    // No answer is scripted: the one box expected is the platform's error, and the game's own
    // warning must not follow it.
    platform::ScriptedDialogs dialogs;

    market.press(buying);

    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    QCOMPARE(dialogs.shown()[0].title, QStringLiteral("Тавелира"));
    // The failure comes before any amount is changed, before the field is cleared and before the
    // grid is refreshed, so the player can find the entry as it was.
    QCOMPARE(fixture::rows(form.kol), ledger);
    QCOMPARE(form.Edit1->text(), field);
    QVERIFY(!market.refreshed());
}

// The application object created here has to exist before the tests run, since they use widgets
// and the clipboard.
QTEST_MAIN(TradingTest)
#include "tst_trading.moc"
