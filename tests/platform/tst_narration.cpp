// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is given: letter-spaced texts in plain words, the
// labels' news given once to the control that gets the focus, news that
// comes while the focus stays said at once and given to no other control,
// and the grid's editor read as its cell, its news told on the grid.

#include "desktop/narration.h"
#include "widgets/label.h"
#include "widgets/stringgrid.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

QString description(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

QString name(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Two labels of news, a field named after the first, and two buttons.
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{&question, &report, &field, &first, &second})
            layout->addWidget(w);
        platform::nameAfter(&field, [this] { return question.text(); });
        platform::tellNews({{&question}, {&report}});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    platform::TLabel question{&window};
    platform::TLabel report{&window};
    QLineEdit field{&window};
    QPushButton first{QStringLiteral("first"), &window};
    QPushButton second{QStringLiteral("second"), &window};
};

} // namespace

class NarrationTest : public QObject {
    Q_OBJECT
private slots:
    void plainWords_data();
    void plainWords();
    void newsHeardOnce();
    void nameSaysItsLabel();
    void announced();
    void gridEditorReadAsItsCell();
};

void NarrationTest::plainWords_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("read");
    QTest::newRow("spaced words") << "В А Ш Е    В Е Л И Ч Е С Т В О !"
                                  << "ВАШЕ ВЕЛИЧЕСТВО!";
    QTest::newRow("line breaks") << "В А Ш Е       В Е Л И Ч Е С Т В О ,\r      н а ч а л а с ь   в о й н а !"
                                 << "ВАШЕ ВЕЛИЧЕСТВО, началась война!";
    QTest::newRow("a number between") << "Х О Ч У  125  буксиков"
                                      << "ХОЧУ 125 буксиков";
    QTest::newRow("a word and a digit") << "Х О Ч У  З А М У Ж   и 5  буксиков"
                                        << "ХОЧУ ЗАМУЖ и 5 буксиков";
    QTest::newRow("words far apart") << " Вы    получили      наследство  !"
                                     << "Вы получили наследство !";
    QTest::newRow("plain text") << "Проверьте свой баланс !"
                                << "Проверьте свой баланс !";
    QTest::newRow("trailing blank") << "Урожай    120 тонн "
                                    << "Урожай 120 тонн";
    QTest::newRow("empty") << ""
                           << "";
}

void NarrationTest::plainWords()
{
    QFETCH(QString, shown);
    QFETCH(QString, read);
    QCOMPARE(platform::plainWords(shown), read);
    platform::TLabel label;
    label.setCaption(shown);
    QCOMPARE(label.text(), shown);
    QCOMPARE(name(&label), read.isEmpty() ? shown : read);
}

// A label's text is news until a control that got the focus was given it;
// shown again with the text already heard, it is none (a stale text); given
// its caption again, even the same one, it is news again.
void NarrationTest::newsHeardOnce()
{
    Window w;
    w.question.hide();
    w.report.setCaption(QStringLiteral("Урожай    120 тонн"));
    w.first.setFocus();
    QCOMPARE(description(&w.first), QStringLiteral("Урожай 120 тонн"));
    w.second.setFocus();
    QCOMPARE(description(&w.second), QString());
    QCOMPARE(description(&w.first), QString()); // kept only while it had the focus
    w.report.setCaption(QStringLiteral("Урожай 90 тонн"));
    w.question.setCaption(QStringLiteral("Жена осталась довольной"));
    w.question.show();
    w.first.setFocus();
    QCOMPARE(description(&w.first), QStringLiteral("Жена осталась довольной Урожай 90 тонн"));
    w.report.hide();
    w.report.show();
    w.second.setFocus();
    QCOMPARE(description(&w.second), QString());
    w.report.setCaption(QStringLiteral("Урожай 90 тонн"));
    w.first.setFocus();
    QCOMPARE(description(&w.first), QStringLiteral("Урожай 90 тонн"));
    w.report.hide();
    w.second.setFocus();
    QCOMPARE(description(&w.second), QString());
}

// The field is named after the question when it gets the focus, and the
// question is not said again as news.
void NarrationTest::nameSaysItsLabel()
{
    Window w;
    w.report.hide();
    w.first.setFocus();
    w.question.setCaption(QStringLiteral("Сколько лет желаете править ?"));
    w.field.setFocus();
    QCOMPARE(name(&w.field), QStringLiteral("Сколько лет желаете править ?"));
    QCOMPARE(description(&w.field), QString());
    w.first.setFocus();
    w.question.setCaption(QStringLiteral("В в е д и т е   и м я"));
    w.field.setFocus();
    QCOMPARE(name(&w.field), QStringLiteral("Введите имя"));
    QCOMPARE(description(&w.field), QString());
}

// News that comes while a control keeps the focus is said at once, once the
// handler is done (a notification: tests/a11y/ hear it), and is no news for
// the next control; news that comes with a focus move joins the description
// of the control that gets the focus.
void NarrationTest::announced()
{
    Window w;
    w.first.setFocus();
    platform::announce(QStringLiteral("Пища (т): 185"));
    QCoreApplication::processEvents();
    w.second.setFocus();
    QCOMPARE(name(&w.second), QStringLiteral("second"));
    QCOMPARE(description(&w.second), QString());
    platform::announce(QStringLiteral("Пища (т): 187"));
    w.first.setFocus();
    QCOMPARE(name(&w.first), QStringLiteral("first"));
    QCOMPARE(description(&w.first), QStringLiteral("Пища (т): 187"));
    QCoreApplication::processEvents();
    w.second.setFocus();
    QCOMPARE(description(&w.second), QString());
}

// The editor is named after its row and column; it is no child of the
// grid's table, which counts only cells as its children and warns of others.
void NarrationTest::gridEditorReadAsItsCell()
{
    QWidget window;
    platform::TStringGrid grid(3, 4, &window);
    window.resize(400, 300);
    grid.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int col = 0; col < 3; ++col)
        grid.setCells(col, 0, QStringLiteral("Столбец %1").arg(col));
    grid.setCells(0, 1, QStringLiteral("Пища (т)"));
    grid.setCells(1, 1, QStringLiteral("185"));
    grid.setCells(0, 2, QStringLiteral("Крестьяне"));
    QVERIFY(grid.editor());
    grid.setFocus();
    QCOMPARE(name(grid.editor()), QStringLiteral("Пища (т)"));
    QTest::keyClick(grid.editor(), Qt::Key_Right);
    QCOMPARE(name(grid.editor()), QStringLiteral("Пища (т), Столбец 1: 185"));
    QTest::keyClick(grid.editor(), Qt::Key_Down);
    QCOMPARE(name(grid.editor()), QStringLiteral("Крестьяне, Столбец 1: "));

    // News while the editor has the focus is told on the grid.
    QLabel news(QStringLiteral("1200 год"), &window);
    news.show();
    platform::tellNews({{&news}});
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setFocus();
    grid.setFocus();
    QCOMPARE(focused(), grid.editor());
    QCOMPARE(description(&grid), QStringLiteral("1200 год"));
    QCOMPARE(description(grid.editor()), QString());

    QTest::failOnWarning(QRegularExpression(QStringLiteral("Fix my children")));
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(grid.editor());
    QCOMPARE(editor->role(), QAccessible::EditableText);
    QAccessibleInterface* parent = editor->parent();
    QCOMPARE(parent->object(), &window);
    QCOMPARE(parent->indexOfChild(editor), -1);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    for (int i = 0; i < table->childCount(); ++i)
        QVERIFY(table->child(i)->object() != grid.editor());
}

QTEST_MAIN(NarrationTest)
#include "tst_narration.moc"
