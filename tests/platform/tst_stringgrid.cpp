// SPDX-License-Identifier: GPL-3.0-or-later
// The string grid driven with real mouse, wheel and key events: when it asks
// for the editor's text, where its current cell may go, what becomes of typed
// text, how the focus enters and leaves it, and its geometry.

#include "scripteddialogs.h"
#include "system/errors.h"
#include "widgets/dialogs.h"
#include "widgets/stringgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using platform::TStringGrid;

namespace {

using Cells = QList<QPoint>; // (col, row)

// Pixel widths of the four columns. They add up to 696, which leaves room for the grid lines and a
// vertical scroll bar in the 737 px grid, so geometry() expects no horizontal bar.
constexpr int widths[] = {191, 162, 172, 171};

// The text spells out its own cell, (2,5) giving "2,5", so a comparison shows which cell a text
// came from.
QString textOf(int col, int row)
{
    return QStringLiteral("%1,%2").arg(col).arg(row);
}

// A window with an entry field before and after the ledger grid, laid out as
// in the game, recording every edit-text request.
struct Bench {
    // Parent and owner of the three controls, so the plain pointers need no deleting. The order in
    // which they are created is also their tab order, on which focusAcrossTheGrid relies.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TStringGrid* grid = new TStringGrid(4, 10, &window);
    QLineEdit* after = new QLineEdit(&window);
    Cells calls;

    Bench()
    {
        window.resize(800, 600);
        before->setGeometry(10, 10, 100, 20);
        // After a header of 25 px, the 209 px of height hold seven full rows of 25 px each, which
        // is the step the page keys make in moves_data.
        grid->setGeometry(32, 312, 737, 209);
        after->setGeometry(10, 550, 100, 20);
        for (int col = 0; col < 4; ++col)
            grid->setColWidths(col, widths[col]);
        grid->setDefaultRowHeight(24);
        // Leaves the value alone, so the editor shows the stored text. A test that puts its own
        // handler here stops the recording in calls.
        grid->OnGetEditText = [this](int col, int row, QString&) { calls.append({col, row}); };
    }

    // Waits for the window to be active, not merely visible, since without that no widget has the
    // keyboard focus that act() sends its keys to.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Shown, every cell written (which creates the editor), the focus in the
    // editor, no request recorded yet.
    bool start()
    {
        if (!show())
            return false;
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 4; ++col)
                grid->setCells(col, row, textOf(col, row));
        // The focus is given to the grid, and the return value checks that the grid passed it on
        // to its editor. The writes above have already asked for the text of (0,1), hence the
        // clearing that follows.
        grid->setFocus();
        calls.clear();
        return grid->editor() && grid->editor()->hasFocus();
    }

    // Grid row 0 is the header, which the model does not count: cell (2,3) is model row 2, column
    // 2. The model also takes the row before the column.
    QModelIndex index(int col, int row) const { return grid->model()->index(row - 1, col); }
    QRect cellRect(int col, int row) const { return grid->visualRect(index(col, row)); }
    QPoint current() const { return {grid->currentCol(), grid->currentGridRow()}; }

    // Changing the cell asks for the editor's text, so the list is emptied afterwards and holds
    // only what the tested action causes.
    void moveTo(int col, int row)
    {
        grid->setCurrentCell(row - 1, col);
        calls.clear();
    }

    void wheel(int delta)
    {
        // The event goes straight to the viewport, over the current row, and leaves the focus
        // where it was. A delta of 120 is one notch, negative for down.
        const QPoint at = cellRect(3, grid->currentGridRow()).center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // "key:Ctrl+End", "click:col,row", "rclick:col,row", "header:col",
    // "wheel:delta,delta,...", "unfocusedWheel:delta"
    void act(const QString& action)
    {
        const QString kind = action.section(u':', 0, 0);
        const QStringList args = action.section(u':', 1).split(u',');
        if (kind == u"key") {
            const QKeyCombination key = QKeySequence::fromString(args[0])[0];
            // Sent to whichever widget has the focus, normally the editor, so the key takes the
            // same way as a player's and the editor may keep it for its caret.
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        } else if (kind == u"click" || kind == u"rclick") {
            QTest::mouseClick(grid->viewport(), kind == u"click" ? Qt::LeftButton : Qt::RightButton, {},
                              cellRect(args[0].toInt(), args[1].toInt()).center());
        } else if (kind == u"header") {
            QHeaderView* header = grid->horizontalHeader();
            // Ten pixels in from the section's left edge, to press the section itself and not the
            // border between two columns.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(args[0].toInt()) + 10, 10));
        } else if (kind == u"unfocusedWheel") {
            after->setFocus();
            wheel(args[0].toInt());
        } else {
            // Each number becomes an event of its own: "-60,-60" is two half notches, while "-360"
            // is three notches in a single event.
            for (const QString& delta : args)
                wheel(delta.toInt());
        }
    }
};

} // namespace

// Each test, and each row of a table, builds a fresh Bench, so no text, focus or request carries
// over. Tests that begin with start() have (0,1) as the current cell and the editor focused.
// programWrites uses show() instead, because start() would already have created the editor whose
// creation it checks.
class StringGridTest : public QObject {
    Q_OBJECT
private slots:
    void programWrites_data();
    void programWrites();
    void moves_data();
    void moves();
    void caretKeys_data();
    void caretKeys();
    void shiftArrowsExtendTheSelection();
    void focusAcrossTheGrid_data();
    void focusAcrossTheGrid();
    void typedText_data();
    void typedText();
    void editorShowsTheHandlersValue_data();
    void editorShowsTheHandlersValue();
    void errorOnPlayerMoveIsShown();
    void errorOnWriteReachesTheCaller();
    void geometry();
    void editorFollowsScrolling();
};

void StringGridTest::programWrites_data()
{
    QTest::addColumn<QStringList>("steps"); // "show", "hide", "write col row"
    QTest::addColumn<int>("requests");      // all of them for the current cell (0,1)
    QTest::addColumn<bool>("editorExists");

    QTest::newRow("first write of the current cell while shown") << QStringList{"show", "write 0 1"} << 1 << true;
    QTest::newRow("showing alone creates no editor") << QStringList{"show"} << 0 << false;
    QTest::newRow("writes while hidden create no editor") << QStringList{"write 0 1", "write 0 1"} << 0 << false;
    QTest::newRow("hidden again before any write") << QStringList{"show", "hide", "write 0 1"} << 0 << false;
    // One request from two writes: the first came before the grid was shown, so there was no
    // editor yet to ask for.
    QTest::newRow("hidden writes, then one while shown") << QStringList{"write 0 1", "show", "write 0 1"} << 1 << true;
    QTest::newRow("writes of other cells")
        << QStringList{"show", "write 1 1", "write 0 0", "write 0 2", "write 3 9"} << 0 << false;
    QTest::newRow("every later write of the current cell")
        << QStringList{"show", "write 0 1", "write 0 1", "write 0 1"} << 3 << true;
    // Here the hidden write does count. Hiding the grid holds back requests only as long as the
    // editor has not been created.
    QTest::newRow("later write while hidden") << QStringList{"show", "write 0 1", "hide", "write 0 1"} << 2 << true;
    QTest::newRow("other cells after the editor exists")
        << QStringList{"show", "write 0 1", "write 1 1", "write 0 0", "write 0 2"} << 1 << true;
}

void StringGridTest::programWrites()
{
    QFETCH(QStringList, steps);
    QFETCH(int, requests);
    QFETCH(bool, editorExists);

    Bench bench;
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words[0] == u"show") {
            QVERIFY(bench.show());
            bench.grid->show();
        } else if (words[0] == u"hide") {
            bench.grid->hide();
        } else {
            // The step itself serves as the text written; only the cell matters here.
            bench.grid->setCells(words[1].toInt(), words[2].toInt(), step);
        }
    }
    // A list of that many copies of (0,1), so a request for another cell fails the test as surely
    // as a wrong number of them.
    QCOMPARE(bench.calls, Cells(requests, QPoint(0, 1)));
    QCOMPARE(bench.grid->editor() != nullptr, editorExists);
}

void StringGridTest::moves_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QPoint>("to");

    QTest::newRow("mouse press") << QPoint(0, 1) << "click:2,3" << QPoint(2, 3);
    QTest::newRow("press on the current cell") << QPoint(2, 3) << "click:2,3" << QPoint(2, 3);
    QTest::newRow("right button") << QPoint(0, 1) << "rclick:2,3" << QPoint(0, 1);
    QTest::newRow("press on the header") << QPoint(1, 2) << "header:1" << QPoint(1, 2);
    QTest::newRow("down") << QPoint(0, 1) << "key:Down" << QPoint(0, 2);
    QTest::newRow("up") << QPoint(1, 3) << "key:Up" << QPoint(1, 2);
    QTest::newRow("up from row 1") << QPoint(1, 1) << "key:Up" << QPoint(1, 1);
    QTest::newRow("down from the last row") << QPoint(2, 9) << "key:Down" << QPoint(2, 9);
    QTest::newRow("right") << QPoint(1, 3) << "key:Right" << QPoint(2, 3);
    QTest::newRow("left") << QPoint(1, 3) << "key:Left" << QPoint(0, 3);
    QTest::newRow("left from column 0") << QPoint(0, 3) << "key:Left" << QPoint(0, 3);
    QTest::newRow("home") << QPoint(2, 4) << "key:Home" << QPoint(0, 4);
    QTest::newRow("end") << QPoint(1, 4) << "key:End" << QPoint(3, 4);
    // Seven rows at a time: 1 + 7 = 8. The next row would reach 12 from row 5 and stops at the
    // last row, 9; going up, row 3 stops at 1, below the header.
    QTest::newRow("page down") << QPoint(0, 1) << "key:PgDown" << QPoint(0, 8);
    QTest::newRow("page down near the end") << QPoint(0, 5) << "key:PgDown" << QPoint(0, 9);
    QTest::newRow("page up") << QPoint(0, 9) << "key:PgUp" << QPoint(0, 2);
    QTest::newRow("page up near the top") << QPoint(0, 3) << "key:PgUp" << QPoint(0, 1);
    QTest::newRow("ctrl+home") << QPoint(2, 6) << "key:Ctrl+Home" << QPoint(0, 1);
    QTest::newRow("ctrl+end") << QPoint(0, 1) << "key:Ctrl+End" << QPoint(3, 9);
    QTest::newRow("wheel down") << QPoint(1, 1) << "wheel:-120" << QPoint(1, 2);
    QTest::newRow("wheel up") << QPoint(1, 3) << "wheel:120" << QPoint(1, 2);
    QTest::newRow("wheel up at row 1") << QPoint(1, 1) << "wheel:120" << QPoint(1, 1);
    // One event of 360 moves three rows but asks only for the row it ends on; moves() accepts no
    // requests for rows 3 and 4.
    QTest::newRow("three notches at once") << QPoint(0, 2) << "wheel:-360" << QPoint(0, 5);
    // The first half notch must not move the cell, yet must be remembered, so that the second
    // completes one row.
    QTest::newRow("two half notches") << QPoint(0, 2) << "wheel:-60,-60" << QPoint(0, 3);
    QTest::newRow("wheel without the focus") << QPoint(0, 2) << "unfocusedWheel:-120" << QPoint(0, 2);
}

void StringGridTest::moves()
{
    QFETCH(QPoint, from);
    QFETCH(QString, action);
    QFETCH(QPoint, to);

    Bench bench;
    QVERIFY(bench.start());
    bench.moveTo(from.x(), from.y());
    bench.act(action);

    QCOMPARE(bench.current(), to);
    // Exactly one request, for the cell arrived at, and none when the action leaves the cell where
    // it was, as with a press on the current cell.
    QCOMPARE(bench.calls, to == from ? Cells() : Cells{to});
    QLineEdit* editor = bench.grid->editor();
    QCOMPARE(editor->geometry(), bench.cellRect(to.x(), to.y()));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), textOf(to.x(), to.y()));
}

// Left and Right leave the cell when all the text is selected, or when a bare caret is already at
// that end. A partial selection keeps them inside, even if it touches the end. Home and End leave
// only when all is selected, so Home with the caret at the start stays put.
void StringGridTest::caretKeys_data()
{
    QTest::addColumn<int>("start");  // of the selection, or the caret
    QTest::addColumn<int>("length"); // of the selection
    QTest::addColumn<QString>("key");
    QTest::addColumn<QPoint>("to"); // the cell is (1,3), its text "1,3"

    QTest::newRow("left, caret at the start") << 0 << 0 << "Left" << QPoint(0, 3);
    QTest::newRow("left, caret inside") << 2 << 0 << "Left" << QPoint(1, 3);
    QTest::newRow("left, all selected") << 0 << 3 << "Left" << QPoint(0, 3);
    QTest::newRow("left, part from the start") << 0 << 2 << "Left" << QPoint(1, 3);
    QTest::newRow("right, caret at the end") << 3 << 0 << "Right" << QPoint(2, 3);
    QTest::newRow("right, caret inside") << 1 << 0 << "Right" << QPoint(1, 3);
    QTest::newRow("right, all selected") << 0 << 3 << "Right" << QPoint(2, 3);
    QTest::newRow("right, part to the end") << 1 << 2 << "Right" << QPoint(1, 3);
    QTest::newRow("home, caret inside") << 2 << 0 << "Home" << QPoint(1, 3);
    QTest::newRow("home, caret at the start") << 0 << 0 << "Home" << QPoint(1, 3);
    QTest::newRow("home, all selected") << 0 << 3 << "Home" << QPoint(0, 3);
    QTest::newRow("end, caret inside") << 1 << 0 << "End" << QPoint(1, 3);
    QTest::newRow("end, all selected") << 0 << 3 << "End" << QPoint(3, 3);
}

void StringGridTest::caretKeys()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, key);
    QFETCH(QPoint, to);

    Bench bench;
    QVERIFY(bench.start());
    bench.moveTo(1, 3);
    QLineEdit* editor = bench.grid->editor();
    // Also drops the selection that the move left in the editor, so a length of 0 gives a bare
    // caret.
    editor->setCursorPosition(start);
    if (length)
        editor->setSelection(start, length);
    bench.act("key:" + key);

    QCOMPARE(bench.current(), to);
    QCOMPARE(bench.calls, to == QPoint(1, 3) ? Cells() : Cells{to});
}

void StringGridTest::shiftArrowsExtendTheSelection()
{
    Bench bench;
    QVERIFY(bench.start());
    bench.act("key:Shift+Down");
    bench.act("key:Shift+Right");

    QModelIndexList selected = bench.grid->selectionModel()->selectedIndexes();
    // Selected indexes come in no promised order. Sorting puts them by row and then by column, the
    // order of the expected 2 by 2 block.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, (QModelIndexList{bench.index(0, 1), bench.index(1, 1), bench.index(0, 2), bench.index(1, 2)}));
}

void StringGridTest::focusAcrossTheGrid_data()
{
    QTest::addColumn<QString>("from"); // "before", "editor" or "after"
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("to");

    QTest::newRow("tab leaves for the next control") << "editor" << true << "after";
    QTest::newRow("backtab leaves for the previous one") << "editor" << false << "before";
    QTest::newRow("tab enters into the editor") << "before" << true << "editor";
    QTest::newRow("backtab enters into the editor") << "after" << false << "editor";
}

void StringGridTest::focusAcrossTheGrid()
{
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(QString, to);

    Bench bench;
    QVERIFY(bench.start());
    // Filled after start(), since the editor does not exist before the first write while shown.
    const QHash<QString, QWidget*> widgets{
        {"before", bench.before}, {"editor", bench.grid->editor()}, {"after", bench.after}};
    widgets[from]->setFocus();
    // Qt delivers Shift+Tab as a Backtab key with Shift held, which the other branch imitates.
    if (forward)
        QTest::keyClick(widgets[from], Qt::Key_Tab);
    else
        QTest::keyClick(widgets[from], Qt::Key_Backtab, Qt::ShiftModifier);

    QCOMPARE(QApplication::focusWidget(), widgets[to]);
    QCOMPARE(bench.current(), QPoint(0, 1));
    // Focus coming or going is not a move: the cell stays (0,1) and its text is not asked for
    // again.
    QCOMPARE(bench.calls, Cells());
}

void StringGridTest::typedText_data()
{
    QTest::addColumn<QString>("between"); // done after typing, before the move
    QTest::addColumn<QString>("stored");  // in (0,1) once the cell has moved

    QTest::newRow("stored on the move") << ""
                                        << "xyz";
    QTest::newRow("dropped on a write of the cell") << "write current"
                                                    << "new";
    QTest::newRow("kept over a write of another cell") << "write other"
                                                       << "xyz";
}

void StringGridTest::typedText()
{
    QFETCH(QString, between);
    QFETCH(QString, stored);

    Bench bench;
    QVERIFY(bench.start());
    QLineEdit* editor = bench.grid->editor();
    // The typing replaces "0,1" instead of adding to it, because the editor's text is all selected
    // at this point. The cell keeps its old text until the move.
    QTest::keyClicks(editor, "xyz");
    QCOMPARE(editor->text(), "xyz");
    QCOMPARE(bench.grid->Cells(0, 1), textOf(0, 1));

    if (between == u"write current") {
        bench.grid->setCells(0, 1, "new");
        QCOMPARE(editor->text(), "new");
    } else if (between == u"write other") {
        bench.grid->setCells(1, 1, "other");
        QCOMPARE(editor->text(), "xyz");
    }
    QString seenByTheHandler;
    // Runs while (2,5) is being entered but reads the cell just left, which proves that the typed
    // text is stored before the handler is called. Game code in a handler may therefore read the
    // other cells.
    bench.grid->OnGetEditText = [&](int, int, QString&) { seenByTheHandler = bench.grid->Cells(0, 1); };
    bench.act("click:2,5");

    QCOMPARE(seenByTheHandler, stored);
    QCOMPARE(bench.grid->Cells(0, 1), stored);
}

void StringGridTest::editorShowsTheHandlersValue_data()
{
    QTest::addColumn<QString>("action"); // "write", or a move

    QTest::newRow("program write") << "write";
    QTest::newRow("mouse press") << "click:1,4";
    QTest::newRow("key") << "key:Down";
}

void StringGridTest::editorShowsTheHandlersValue()
{
    QFETCH(QString, action);

    Bench bench;
    QVERIFY(bench.start());
    QString entry;
    // Notes the value it is handed, which must be the cell's text, then changes it. After "write"
    // the cell holds "written" and the editor shows "<written>".
    bench.grid->OnGetEditText = [&](int, int, QString& value) {
        entry = value;
        value = "<" + value + ">";
    };
    if (action == u"write")
        bench.grid->setCells(0, 1, "written");
    else
        bench.act(action);

    const QPoint at = bench.current();
    const QString cellText = bench.grid->Cells(at.x(), at.y());
    QCOMPARE(entry, cellText);
    QLineEdit* editor = bench.grid->editor();
    QCOMPARE(editor->text(), "<" + cellText + ">");
    QCOMPARE(editor->selectedText(), editor->text());
    // The handler's change is for display only; the cell does not take on the brackets.
    QCOMPARE(bench.grid->Cells(at.x(), at.y()), cellText);
}

void StringGridTest::errorOnPlayerMoveIsShown()
{
    platform::ScriptedDialogs dialogs;
    Bench bench;
    QVERIFY(bench.start());
    // Fails for row 3 alone, so the later move to row 4 can show that the grid still works after
    // an error.
    bench.grid->OnGetEditText = [](int, int row, QString&) {
        if (row == 3)
            throw platform::Exception("Boom");
    };
    bench.act("click:0,3");

    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    QCOMPARE(dialogs.shown()[0].text, "Boom.");
    // The move stands although the handler threw. The next one must then go through with no second
    // box.
    QCOMPARE(bench.current(), QPoint(0, 3));
    bench.act("key:Down");
    QCOMPARE(bench.current(), QPoint(0, 4));
    QCOMPARE(bench.grid->editor()->text(), textOf(0, 4));
    QCOMPARE(dialogs.shown().size(), 1);
}

void StringGridTest::errorOnWriteReachesTheCaller()
{
    platform::ScriptedDialogs dialogs;
    Bench bench;
    QVERIFY(bench.start());
    QTest::keyClicks(bench.grid->editor(), "typed");
    bench.grid->OnGetEditText = [](int, int, QString&) { throw platform::Exception("Boom"); };

    // A write made by the program passes the error to its caller, where a player's move shows it
    // in a box.
    QVERIFY_THROWS_EXCEPTION(platform::Exception, bench.grid->setCells(0, 1, "new"));
    QCOMPARE(dialogs.shown().size(), 0);
    // With no handler, the move below cannot throw, and leaving the cell shows what was kept.
    bench.grid->OnGetEditText = nullptr;
    bench.act("key:Down");
    // The write took effect before the handler threw, and it replaced the typed text, which must
    // not come back when the cell is left.
    QCOMPARE(bench.grid->Cells(0, 1), "new");
}

void StringGridTest::geometry()
{
    Bench bench;
    QVERIFY(bench.start());
    for (int col = 0; col < 4; ++col) {
        QCOMPARE(bench.cellRect(col, 1).size(), QSize(widths[col], 24));
        // QRect::bottom() is the last pixel inside the cell, so + 2 leaves one pixel for the line:
        // rows are 24 px high and start 25 px apart.
        QCOMPARE(bench.cellRect(col, 2).top(), bench.cellRect(col, 1).bottom() + 2);
    }
    QCOMPARE(bench.cellRect(1, 1).left(), bench.cellRect(0, 1).right() + 2);
    QCOMPARE(bench.grid->horizontalHeader()->height(), 24 + 1);
    QCOMPARE(bench.grid->editor()->size(), QSize(widths[0], 24));
    // Nine rows of 25 px and the header need 250 px, more than the 209 available.
    QVERIFY(bench.grid->verticalScrollBar()->isVisible());
    QVERIFY(!bench.grid->horizontalScrollBar()->isVisible());
}

void StringGridTest::editorFollowsScrolling()
{
    Bench bench;
    QVERIFY(bench.start());
    QLineEdit* editor = bench.grid->editor();
    QScrollBar* bar = bench.grid->verticalScrollBar();

    // Takes (0,1) out of view. The editor hides and hands the focus to the grid, so the keyboard
    // is not lost.
    bar->setValue(bar->maximum());
    QVERIFY(!editor->isVisible());
    QVERIFY(bench.grid->hasFocus());

    bar->setValue(0);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->geometry(), bench.cellRect(0, 1));

    bench.moveTo(2, 3);
    // A small scroll that keeps (2,3) in view: the editor has to move along with its cell and stay
    // visible.
    bar->setValue(1);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), bench.cellRect(2, 3));
    // Scrolling only places the editor; it must not ask for the text again.
    QCOMPARE(bench.calls, Cells());
}

QTEST_MAIN(StringGridTest)
#include "tst_stringgrid.moc"
