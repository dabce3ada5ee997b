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
    mutable int asked = 0;

private:
    qsizetype count_;
};

class GivenLines : public platform::ListLines {
public:
    explicit GivenLines(QStringList lines) : lines_(std::move(lines)) {}
    qsizetype count() const override { return lines_.size(); }
    QString text(qsizetype i, qsizetype most) const override { return lines_[i].left(most); }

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

QTEST_MAIN(ListBoxTest)
#include "tst_listbox.moc"
