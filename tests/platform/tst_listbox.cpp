// SPDX-License-Identifier: GPL-3.0-or-later
// The list box as a screen reader has it: a list of its rows, each read as
// drawn, the current row focused, the chosen one selected; a list of
// millions reads only the rows a reader asks for.

#include "widgets/listbox.h"

#include <QAccessible>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The first of lines [from, to) whose text begins with `prefix`, case aside.
qsizetype findByText(const platform::ListLines& lines, QStringView prefix, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (lines.text(i, prefix.size()).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Lines made from their number, counting how often a text is asked for.
class NumberedLines : public platform::ListLines {
public:
    explicit NumberedLines(qsizetype count) : count_(count) {}
    qsizetype count() const override { return count_; }
    QString text(qsizetype i, qsizetype most) const override
    {
        ++asked;
        return QStringLiteral("Строка %1").arg(i).left(most);
    }
    // Every line begins "Строка ": a prefix of that is found at once, or nowhere.
    qsizetype find(QStringView prefix, qsizetype from, qsizetype to) const override
    {
        ++finds;
        const QString common = QStringLiteral("Строка ");
        if (prefix.size() <= common.size())
            return from < to && common.startsWith(prefix, Qt::CaseInsensitive) ? from : -1;
        return findByText(*this, prefix, from, to);
    }
    mutable int asked = 0;
    mutable int finds = 0;

private:
    qsizetype count_;
};

class GivenLines : public platform::ListLines {
public:
    explicit GivenLines(QStringList lines) : lines_(std::move(lines)) {}
    qsizetype count() const override { return lines_.size(); }
    QString text(qsizetype i, qsizetype most) const override { return lines_[i].left(most); }
    qsizetype find(QStringView prefix, qsizetype from, qsizetype to) const override
    {
        return findByText(*this, prefix, from, to);
    }

private:
    QStringList lines_;
};

QAccessibleInterface* readerOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A button and a list of ten rows, shown and active.
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&button);
        layout->addWidget(&list);
        list.setAccessibleName(QStringLiteral("Аллея героев"));
        list.setItemHeight(16);
        list.place(std::make_shared<NumberedLines>(10));
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button.setFocus();
    }
    QWidget window;
    QPushButton button{QStringLiteral("ОК")};
    platform::TListBox list;
};

} // namespace

class ListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void rowsReadAsDrawn_data();
    void rowsReadAsDrawn();
    void currentRowFocusedAndSelected();
    void rowAtAPoint();
    void millionsOfLinesReadOnlyWhereAsked();
    void typedLettersAreFoundByTheLinesOwners();
};

void ListBoxTest::rowsReadAsDrawn_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("ordinary") << "Korol - 412 очков за 1 лет"
                              << "Korol - 412 очков за 1 лет";
    QTest::newRow("a lone LF, drawn as a blank") << "Ivan\n- 5 очков"
                                                 << "Ivan - 5 очков";
    const QString longLine(platform::TListBox::shownLength + 10, u'ж');
    QTest::newRow("past the drawn length") << longLine << longLine.left(platform::TListBox::shownLength) + u'…';
    QTest::newRow("empty") << ""
                           << "";
}

void ListBoxTest::rowsReadAsDrawn()
{
    QFETCH(QString, line);
    QFETCH(QString, read);
    platform::TListBox list;
    list.setAccessibleName(QStringLiteral("Аллея героев"));
    list.place(std::make_shared<GivenLines>(QStringList{QStringLiteral("first"), line}));
    QAccessibleInterface* iface = readerOf(&list);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::List);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Аллея героев"));
    QCOMPARE(iface->childCount(), 2);
    QAccessibleInterface* row = iface->child(1);
    QVERIFY(row && row->isValid());
    QCOMPARE(row->role(), QAccessible::ListItem);
    QCOMPARE(row->text(QAccessible::Name), read);
    QCOMPARE(row->text(QAccessible::Name), list.model()->data(list.model()->index(1, 0)).toString());
    QCOMPARE(row->parent(), iface);
    QCOMPARE(iface->indexOfChild(row), 1);
    QCOMPARE(iface->child(1), row); // asked again, the same row
    QVERIFY(!iface->child(2));
    QVERIFY(!iface->child(-1));

    // Placed anew, a row reads its new line.
    list.place(std::make_shared<GivenLines>(QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("second"));
}

// The current row is the focused one while the list has the focus, and the
// chosen row the selected one. (That each move is told to a reader, over
// Qt's AT-SPI bridge, is heard in tests/a11y.)
void ListBoxTest::currentRowFocusedAndSelected()
{
    Window w;
    QAccessibleInterface* iface = readerOf(&w.list);
    QTest::keyClick(&w.button, Qt::Key_Tab);
    QVERIFY(w.list.hasFocus());
    QCOMPARE(iface->focusChild(), iface->child(0));
    QVERIFY(iface->child(0)->state().focused);
    QVERIFY(!iface->child(0)->state().selected);

    QTest::keyClick(&w.list, Qt::Key_Down);
    QCOMPARE(iface->focusChild(), iface->child(1));
    QVERIFY(iface->child(1)->state().focused);
    QVERIFY(iface->child(1)->state().selected);
    QVERIFY(!iface->child(0)->state().focused);

    QTest::keyClick(&w.list, Qt::Key_End);
    QCOMPARE(iface->focusChild(), iface->child(9));
    QVERIFY(iface->child(9)->state().selected);
    QVERIFY(!iface->child(1)->state().selected);
    QVERIFY(!iface->child(9)->state().offscreen); // scrolled into view
    QVERIFY(iface->child(0)->state().offscreen);

    w.button.setFocus();
    QVERIFY(!iface->child(9)->state().focused);
    QVERIFY(iface->child(9)->state().selected);
    QVERIFY(!iface->focusChild());
}

void ListBoxTest::rowAtAPoint()
{
    Window w;
    QAccessibleInterface* iface = readerOf(&w.list);
    QAccessibleInterface* row = iface->child(2);
    const QRect rect = row->rect();
    QCOMPARE(rect.height(), 16);
    QCOMPARE(iface->childAt(rect.center().x(), rect.center().y()), row);
    QVERIFY(iface->rect().contains(rect));
}

// Counting the rows, reaching the last and telling its focus reads no line
// but the ones asked for.
void ListBoxTest::millionsOfLinesReadOnlyWhereAsked()
{
    constexpr int lines = 10'000'000;
    platform::TListBox list; // not shown: nothing is drawn
    auto numbered = std::make_shared<NumberedLines>(lines);
    list.place(numbered);
    QAccessibleInterface* iface = readerOf(&list);
    QCOMPARE(iface->childCount(), lines);
    QAccessibleInterface* last = iface->child(lines - 1);
    QCOMPARE(iface->indexOfChild(last), lines - 1);
    list.setCurrentRow(lines - 1);
    QCOMPARE(numbered->asked, 0);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("Строка 9999999"));
    QCOMPARE(iface->child(0)->text(QAccessible::Name), QStringLiteral("Строка 0"));
    QCOMPARE(numbered->asked, 2);
}

// A letter typed into the list asks the owners of its entries for the next
// line that begins so, each over its own run of rows and from the row after
// the current one round to the first, and never for every row's text.
void ListBoxTest::typedLettersAreFoundByTheLinesOwners()
{
    platform::TListBox list; // not shown: nothing is drawn
    auto numbered = std::make_shared<NumberedLines>(10'000'000);
    list.place(numbered);
    list.place(std::make_shared<GivenLines>(QStringList{QStringLiteral("Ёж"), QStringLiteral("Иван")}));
    list.setCurrentRow(1);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(1); // each letter a search of its own
    const auto type = [&list](const QString& letter) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(&list, &press);
        QTest::qWait(10);
    };
    type(QStringLiteral("С"));
    QCOMPARE(list.currentRow(), 2); // the numbered lines' line 2
    type(QStringLiteral("ё"));
    QCOMPARE(list.currentRow(), 0); // none after it: round to the first
    type(QStringLiteral("щ"));
    QCOMPARE(list.currentRow(), 0);
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(numbered->asked, 0);
    QCOMPARE(numbered->finds, 3); // after "С", after "ё" and after "щ"; the first two rows are the others'
}

QTEST_MAIN(ListBoxTest)
#include "tst_listbox.moc"
