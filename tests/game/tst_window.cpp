// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 as it first appears: every component where it belongs, at the design
// resolution and scaled to another one, and the start screen.

#include "gamefixture.h"

#include <QLineEdit>
#include <QProgressBar>

// Checks a freshly built form against tables of numbers, then drives it through its first moments.
// The paired _data slots fill rows that QFETCH reads back, and component() leads from a name in a
// row to the widget on the form. The tests build their own TForm1, so what they share is the
// application title set at the start. The last two tests rest on components that are made late:
// they look for the grid before and after the first paint, compare the stacking order with
// layoutOrder, and compare two forms through the text lists that screen() makes.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. window() expects the form's title to begin with this same
    // word, so the two must change together.
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void components_data();
    void components();
    void scaledGeometry_data();
    void scaledGeometry();
    void window();
    void startScreen();
    void activationRunsOnce();
    void tabOrder();
    void glyphs();
    void exitButtonClosesTheWindow();
    void stackedAsTheLayout_data();
    void stackedAsTheLayout();
    void startedBeforeTheFirstPaint_data();
    void startedBeforeTheFirstPaint();

private:
    static QWidget* component(TForm1& form, const QString& name);
    static QStringList screen(TForm1& form);
};

// The window's components, in the order of the layout.
const char* const layoutOrder[] = {
    "Label1",  "Label2",  "Label3",  "Label4",   "Label5",   "Label6",   "Label7",
    "Label8",  "Label9",  "Label10", "Label11",  "Image1",   "Animate1", "ProgressBar1",
    "SG1",     "Edit1",   "Button9", "Button10", "Button11", "Button12", "Button13",
    "BitBtn1", "BitBtn2", "Button1", "BitBtn3",  "Edit2",    "Button2",  "ListBox1",
};

// A linear search by name through a table built anew at each call, since the pointers belong to
// the form passed in. The names must match those in layoutOrder and in components_data().
QWidget* WindowTest::component(TForm1& form, const QString& name)
{
    // Filling the table reads all twenty-eight component members, whichever name was asked for.
    // The first call on a form therefore touches every component, in the order of the layout.
    const std::pair<const char*, QWidget*> all[] = {
        {"Label1", form.Label1},     {"Label2", form.Label2},
        {"Label3", form.Label3},     {"Label4", form.Label4},
        {"Label5", form.Label5},     {"Label6", form.Label6},
        {"Label7", form.Label7},     {"Label8", form.Label8},
        {"Label9", form.Label9},     {"Label10", form.Label10},
        {"Label11", form.Label11},   {"Image1", form.Image1},
        {"Animate1", form.Animate1}, {"ProgressBar1", form.ProgressBar1},
        {"SG1", form.SG1},           {"Edit1", form.Edit1},
        {"Button9", form.Button9},   {"Button10", form.Button10},
        {"Button11", form.Button11}, {"Button12", form.Button12},
        {"Button13", form.Button13}, {"BitBtn1", form.BitBtn1},
        {"BitBtn2", form.BitBtn2},   {"Button1", form.Button1},
        {"BitBtn3", form.BitBtn3},   {"Edit2", form.Edit2},
        {"Button2", form.Button2},   {"ListBox1", form.ListBox1},
    };
    for (const auto& [n, w] : all)
        if (name == QLatin1String(n))
            return w;
    // A name missing from the table gives null. components() checks for that, but screen() uses
    // the pointer at once, so a name added to layoutOrder needs its entry here too.
    return nullptr;
}

void WindowTest::components_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box"); // labels: left and top only, they size themselves
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour"); // invalid: the window's own
    QTest::addColumn<bool>("shown");

    const QColor maroon(128, 0, 0), navy(0, 0, 128), black(0, 0, 0), white(255, 255, 255), red(255, 0, 0);
    // A default-made QColor is invalid, and components() skips the palette check for it.
    const QColor own;
    // The name serves twice: as the row's tag in the test output and as the key that component()
    // looks up.
    auto row = [&](const char* name, QRect box, const QString& caption, int px, bool bold, QColor colour, bool shown) {
        QTest::newRow(name) << QString::fromLatin1(name) << box << caption << px << bold << colour << shown;
    };
    row("Label1", {16, 248, 0, 0}, "Выберите  категорию  и  введите количество:", 13, false, maroon, false);
    row("Label2", {16, 272, 0, 0}, "", 17, true, white, true);
    row("Label3", {32, 104, 0, 0}, "Сколько лет желаете править ?", 17, true, navy, true);
    row("Label4", {656, 240, 0, 0}, "1200", 13, true, navy, false);
    row("Label5", {696, 240, 0, 0}, "год", 13, true, navy, false);
    row("Label6", {80, 152, 0, 0}, "Проверьте свой баланс !", 13, true, navy, false);
    row("Label7", {160, 16, 0, 0}, "Label7", 13, true, black, false);
    row("Label8", {160, 32, 0, 0}, "Label8", 13, true, black, false);
    row("Label9", {160, 48, 0, 0}, "Label9", 13, true, black, false);
    row("Label10", {160, 64, 0, 0}, "Label10", 13, true, black, false);
    row("Label11", {160, 80, 0, 0}, "Label11", 13, true, navy, false);
    // The picture starts 8 pixels above the client area, so a negative top is expected and must
    // also survive scaling.
    row("Image1", {376, -8, 417, 537}, "", 13, false, own, true);
    row("Animate1", {600, 0, 185, 233}, "", 13, false, own, false);
    row("ProgressBar1", {624, 192, 150, 20}, "", 13, false, own, false);
    row("SG1", {32, 312, 737, 209}, "", 13, true, own, false);
    row("Edit1", {168, 272, 169, 24}, "", 13, true, own, false);
    row("Button9", {32, 16, 97, 25}, "БАЛАНС", 13, true, black, false);
    row("Button10", {552, 272, 137, 25}, "Закончить торг", 13, true, own, false);
    row("Button11", {360, 272, 75, 25}, "Купить", 13, true, own, false);
    row("Button12", {456, 272, 75, 25}, "Продать", 13, true, own, false);
    row("Button13", {288, 320, 49, 25}, "ОК", 13, false, own, true);
    row("BitBtn1", {632, 272, 137, 25}, "ДАЛЬШЕ", 13, true, black, false);
    row("BitBtn2", {368, 208, 97, 25}, "Выход", 13, true, black, false);
    row("Button1", {600, 272, 75, 25}, "OK", 13, true, black, false);
    row("BitBtn3", {360, 176, 113, 25}, "Аллея героев", 13, true, red, false);
    row("Edit2", {80, 176, 153, 24}, "", 13, false, own, false);
    row("Button2", {248, 176, 49, 25}, "ОК", 13, true, black, false);
    row("ListBox1", {16, 0, 329, 25}, "", 13, false, own, false);
}

void WindowTest::components()
{
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(bool, shown);

    // 120 is the design resolution, at which the boxes of the table hold without scaling.
    TForm1 form(120);
    QWidget* w = component(form, name);
    QVERIFY(w);
    QCOMPARE(w->pos(), box.topLeft());
    // Label rows carry a width of 0, which leaves their size to the text check below.
    if (box.width() > 0)
        QCOMPARE(w->size(), box.size());
    QCOMPARE(w->font().pixelSize(), fontPixels);
    QCOMPARE(w->font().bold(), bold);
    // The form itself is not shown here, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the child would appear once the form does.
    QCOMPARE(w->isVisibleTo(&form), shown);
    // The name test leaves out any other component built on QLabel: its width is that of its box,
    // not of its empty caption.
    if (auto* label = qobject_cast<QLabel*>(w); label && name.startsWith(u"Label")) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(caption)); // sized to its text
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Buttons draw their text in the ButtonText role and labels in WindowText, so the role to
    // compare depends on the kind of widget.
    if (colour.isValid())
        QCOMPARE(w->palette().color(qobject_cast<QPushButton*>(w) ? QPalette::ButtonText : QPalette::WindowText),
                 colour);
}

void WindowTest::scaledGeometry_data()
{
    QTest::addColumn<int>("dpi");
    // Halves go to the even neighbour. At 96 dpi the factor is 12 / 16 = 0.75 and 798 * 0.75 =
    // 598.5 gives 598; at 144 dpi it is 20 / 16 = 1.25 and 997.5 gives 998.
    QTest::addColumn<QSize>("client");
    // A width is the difference of two rounded edges. At 96 dpi the left edge is 552 * 0.75 = 414,
    // the right one 689 * 0.75 = 516.75, so 517, and the width 103.
    QTest::addColumn<QRect>("button10");
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<int>("small");
    QTest::addColumn<int>("large");
    // Worked out by hand: font 13 * dpi / 120, text height 16/13 of it, every
    // edge times text height / 16, rounded.
    QTest::newRow("96 dpi") << 96 << QSize(598, 400) << QRect(414, 204, 103, 19) << QRect(24, 234, 553, 157)
                            << QRect(282, -6, 313, 403) << 10 << 13;
    // 13 * 144 / 120 = 15.6 makes the font 16, its text height 16 * 16 / 13 = 19.7 makes 20, and
    // the factor is 1.25. The picture's top goes from -8 to -10 and its bottom from 529 to 661,
    // hence the height 671.
    QTest::newRow("144 dpi") << 144 << QSize(998, 668) << QRect(690, 340, 171, 31) << QRect(40, 390, 921, 261)
                             << QRect(470, -10, 521, 671) << 16 << 21;
    // The factor is 1 here, so these are the same numbers as in components_data().
    QTest::newRow("design") << 120 << QSize(798, 534) << QRect(552, 272, 137, 25) << QRect(32, 312, 737, 209)
                            << QRect(376, -8, 417, 537) << 13 << 17;
}

void WindowTest::scaledGeometry()
{
    QFETCH(int, dpi);
    QFETCH(QSize, client);
    QFETCH(QRect, button10);
    QFETCH(QRect, grid);
    QFETCH(QRect, image);
    QFETCH(int, small);
    QFETCH(int, large);
    TForm1 form(dpi);
    QCOMPARE(form.size(), client);
    QCOMPARE(form.Button10->geometry(), button10);
    QCOMPARE(form.SG1->geometry(), grid);
    QCOMPARE(form.Image1->geometry(), image);
    QCOMPARE(form.Button10->font().pixelSize(), small);
    QCOMPARE(form.Label3->font().pixelSize(), large);
    QCOMPARE(form.font().pixelSize(), small);
    // The grid keeps its own measures whatever the screen; each column
    // carries its grid line.
    QCOMPARE(form.SG1->columnWidth(0), 191 + 1);
    QCOMPARE(form.SG1->columnWidth(3), 171 + 1);
}

void WindowTest::window()
{
    TForm1 form(120);
    QCOMPARE(form.windowTitle(), QStringLiteral("Тавелира") + QString(26, u' ') + QStringLiteral("Орнесса")
                                     + QString(45, u' ') + QStringLiteral("г. Корвельск"));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(form.minimumSize(), QSize(798, 534));
    QCOMPARE(form.maximumSize(), QSize(798, 534));
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    // The timer already runs when the constructor returns, before the window is shown.
    QVERIFY(form.Timer1->Enabled());
    QCOMPARE(form.Timer1->Interval(), 100);
    QCOMPARE(form.ProgressBar1->maximum(), 40);
    QVERIFY(!form.MP1->isOpen());
    QVERIFY(!form.Animate1->isOpen());
    // Rows count from 1; element 0 of the three arrays is not looked at.
    for (int r = 1; r <= 12; ++r)
        QVERIFY(form.kol[r] == 0 && form.cena[r] == 0 && form.stoim[r] == 0);
    QCOMPARE(form.SG1->Cells(0, 0), QString());
}

void WindowTest::startScreen()
{
    TForm1 form(120);
    fixture::showStartScreen(form);
    QVERIFY(form.Label3->isVisible());
    // The constructor leaves Edit1 hidden, as its row in components_data() says, so it is the
    // start screen that brings it up.
    QVERIFY(form.Edit1->isVisible());
    QVERIFY(form.Edit1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    QVERIFY(form.Button13->isVisible());
    QVERIFY(form.Image1->isVisible());
    QCOMPARE(form.Image1->pixmap().size(), form.Image1->size()); // the picture brought to its box
    QVERIFY(form.Label2->isVisible());
    QVERIFY(form.Label2->text().isEmpty());
    QVERIFY(!form.SG1->isVisible());
}

void WindowTest::activationRunsOnce()
{
    TForm1 form(120);
    fixture::showStartScreen(form);
    // A mark of the test's own: if a second activation ran the opening steps again and set god,
    // the mark would be lost.
    form.god = 1207;
    QWidget other;
    other.show();
    other.activateWindow();
    // The form must really lose the activation first, or activating it again would be no event at
    // all.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.god, 1207);
}

void WindowTest::tabOrder()
{
    TForm1 form(120);
    const QList<QWidget*> expected = {form.SG1,      form.Edit1,    form.Button9, form.Button10, form.Button11,
                                      form.Button12, form.Button13, form.BitBtn1, form.BitBtn2,  form.Button1,
                                      form.BitBtn3,  form.Edit2,    form.Button2, form.ListBox1};
    // Walk the chain from the grid: the listed controls come in this order.
    QList<QWidget*> seen;
    QWidget* w = form.SG1;
    // The focus chain is a ring and does not end in null. The step limit stops the walk when a
    // control is missing, and the seen check ignores a second round. Widgets outside the expected
    // list are passed over.
    for (int steps = 0; steps < 200 && seen.size() < expected.size(); ++steps, w = w->nextInFocusChain())
        if (expected.contains(w) && !seen.contains(w))
            seen << w;
    QCOMPARE(seen, expected);
}

void WindowTest::glyphs()
{
    TForm1 form(120);
    QCOMPARE(form.BitBtn1->Glyph().size(), QSize(12, 16));
    QCOMPARE(form.BitBtn2->Glyph().size(), QSize(6, 16));
    // The narrow picture is the left half of the wide one, columns 0 to 5 of 12, compared pixel by
    // pixel.
    QCOMPARE(form.BitBtn2->Glyph(), form.BitBtn1->Glyph().copy(0, 0, 6, 16));
    QVERIFY(form.BitBtn3->Glyph().isNull());
}

void WindowTest::exitButtonClosesTheWindow()
{
    TForm1 form(120);
    fixture::showStartScreen(form);
    // The exit button starts hidden, so it has to be shown before it can take a click.
    form.BitBtn2->show();
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    QVERIFY(!form.isVisible());
}

// What the window shows: each shown component, where it stands and what it
// says; the ledger's cells.
QStringList WindowTest::screen(TForm1& form)
{
    QStringList shown;
    // Going by layoutOrder and not by the form's children gives two forms lists in the same order,
    // even where their components were made at different times.
    for (const char* name : layoutOrder) {
        QWidget* w = component(form, QLatin1String(name));
        if (!w->isVisibleTo(&form))
            continue;
        // Stays empty for kinds without a branch below, such as the list box, so those are
        // compared by name and place alone.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(w))
            text = button->text();
        else if (auto* field = qobject_cast<QLineEdit*>(w))
            text = field->text();
        const QRect g = w->geometry();
        // A line reads, for example, Button13 288,320 49x25 "ОК". The text goes in last, so a
        // percent sign typed into a field is not taken for a place marker.
        shown << QStringLiteral("%1 %2,%3 %4x%5 \"%6\"")
                     .arg(QLatin1String(name))
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(text);
    }
    // The cells are read even while the grid is hidden, so a difference in the ledger shows before
    // it is on screen.
    for (int row = 0; row < form.SG1->rowCount(); ++row)
        for (int col = 0; col < form.SG1->columnCount(); ++col)
            shown << QStringLiteral("SG1[%1,%2] \"%3\"").arg(col).arg(row).arg(form.SG1->Cells(col, row));
    return shown;
}

void WindowTest::stackedAsTheLayout_data()
{
    QTest::addColumn<bool>("painted");
    QTest::newRow("made when asked for") << false;
    QTest::newRow("made after the first paint") << true;
}

// The components the start screen does not show are made after the others,
// and still overlap as the layout has them: each above those made before it.
void WindowTest::stackedAsTheLayout()
{
    QFETCH(bool, painted);
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    if (painted) {
        // Looks by type and not through form.SG1, so the look itself does not ask for the grid. It
        // proves that the grid is not there before the paint.
        QVERIFY(!form.findChild<TForm1::TStringGrid*>());
        form.show();
        QTRY_VERIFY(form.findChild<TForm1::TStringGrid*>());
    }
    QList<QWidget*> expected;
    // In the unpainted row this loop is what asks for the hidden components.
    for (const char* name : layoutOrder)
        expected << component(form, QLatin1String(name));
    // Qt keeps sibling widgets in stacking order in the parent's child list, the last one on top.
    // Comparing whole lists also catches a stray direct child.
    QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), expected);
}

// A player quicker than the window: the window activated and "ОК" pressed
// before the window has made the components hidden at first, and so before
// its first paint. What follows is what follows once they were there.
void WindowTest::startedBeforeTheFirstPaint_data()
{
    QTest::addColumn<QString>("years");
    QTest::newRow("no length, the question to leave answered no") << QString();
    QTest::newRow("a reign begun") << QStringLiteral("5");
}

void WindowTest::startedBeforeTheFirstPaint()
{
    QFETCH(QString, years);
    fixture::RunFolder run;
    fixture::FixedClock clock(36007000);
    platform::ScriptedDialogs dialogs;
    // As the window system's activation does it, at once.
    auto activate = [](TForm1& form) { QApplication::setActiveWindow(&form); };
    // The answer is queued before the reign starts, because the question is put during the start.
    // Both forms go through these same steps, so a row without years queues two answers.
    auto begin = [&](TForm1& form) {
        if (years.isEmpty())
            dialogs.answer(platform::ModalResult::No);
        fixture::startReign(form, years);
    };
    TForm1 usual(120);
    fixture::driveTimerByHand(usual);
    usual.show();
    // Waiting runs the event loop, which lets the first paint happen and the late components be
    // made before this form is used.
    QTRY_VERIFY(usual.findChild<TForm1::TStringGrid*>());
    activate(usual);
    begin(usual);

    TForm1 quick(120);
    fixture::driveTimerByHand(quick);
    // Nothing between here and begin() waits on the event loop, so this form gets no time for its
    // first paint.
    quick.show();
    activate(quick); // the start screen's field and its focus, still without them
    QVERIFY(!quick.findChild<TForm1::TStringGrid*>());
    QCOMPARE(QApplication::focusWidget(), quick.Edit1);
    begin(quick);
    QCOMPARE(screen(quick), screen(usual));
    // An answer left over would mean that one of the two forms did not put its question.
    QCOMPARE(dialogs.pending(), 0);
}

// The tests make widgets, so the main function has to create a full QApplication.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
