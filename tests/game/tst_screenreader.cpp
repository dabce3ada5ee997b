// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is given through a year played by keyboard: the role,
// name and description of the control that has the focus at each step, in the
// window and in the real boxes, and what it is told to say at once; each
// label's news heard once, at its step.

#include "gamefixture.h"
#include "modalbox.h"

#include <QAccessible>
#include <QRegularExpression>

namespace {

// The clock stands at this value through the start of the reign and the trade, so every row of
// oneYear begins with the same 1909 buksiki.
constexpr qint32 startClock = 36000012; // endowment of 1909 buksiki

// The widget is looked up anew on each call and is null while no window of the application is
// active, so callers that can run at such a time check it first.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// The key goes to whatever has the focus now, not to a fixed widget, so a run of presses follows
// the focus as a player's keys would, into the grid's editor too.
void press(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

// Delivers events already posted, so that changes put off to the event loop are in place before
// the next check reads them.
void settle()
{
    QCoreApplication::processEvents();
}

// Presses nothing if the target has the focus already. A failed QCOMPARE in here returns from this
// helper only, with the test marked as failed.
void tabTo(const QWidget* target)
{
    // The bound of 16 ends the walk when the target never takes the focus.
    for (int i = 0; i < 16 && focused() != target; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), target);
}

// The focused control as a reader has it: role, name and description.
struct Heard {
    QAccessible::Role role;
    QString name;
    QString description;
};

// The texts are copied at the moment of the call, so a later change of focus does not alter a
// result already taken. With no focused widget the role is NoRole and both texts are empty, which
// a check then reports as a mismatch.
Heard heard()
{
    // Qt keeps the interface in its own cache, so it is not deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focused());
    if (!iface)
        return {QAccessible::NoRole, QString(), QString()};
    return {iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description)};
}

// A macro and not a function, so that a failed check leaves the calling test and is reported at
// its line. Name and description are regular expressions: literal brackets and question marks must
// be escaped, and the added group holds alternatives together, so "A|B" becomes "^(A|B)$".
// QString() becomes "^()$", which asks for an empty text.
#define CHECK_HEARD(role_, name_, description_)                                                                        \
    do {                                                                                                               \
        const Heard h = heard();                                                                                       \
        QCOMPARE(h.role, role_);                                                                                       \
        QVERIFY2(QRegularExpression(QStringLiteral("^(") + name_ + QStringLiteral(")$")).match(h.name).hasMatch(),     \
                 qPrintable(h.name));                                                                                  \
        QVERIFY2(QRegularExpression(QStringLiteral("^(") + description_ + QStringLiteral(")$"))                        \
                     .match(h.description)                                                                             \
                     .hasMatch(),                                                                                      \
                 qPrintable(h.description));                                                                           \
    } while (false)

// Answers the real boxes as they come with the keys given, noting what the
// focused control of each box is heard as, once the box is the active window.
class BoxReader {
public:
    // A modal box runs its own event loop inside the key press that opened it, so the test's next
    // statement waits until the box is closed. The timer still fires in that loop, every 10 ms,
    // and answers from there.
    explicit BoxReader(const QStringList& answers) : answers_(answers)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(10);
    }
    const QStringList& noted() const { return noted_; }

private:
    void answer()
    {
        // A tick that finds no box, or one that is not yet visible or has no focus inside it, uses
        // up no answer; the next tick tries again.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !focused() || focused()->window() != box)
            return;
        // Taken before any key is sent, since the answer closes the box and moves the focus.
        const Heard h = heard();
        noted_ << QString::number(h.role) + u'|' + h.name + u'|' + h.description;
        // A box beyond the expected ones is closed with Escape and still noted, so the test goes
        // on and fails on the count of boxes instead of hanging.
        const QString keys = answers_.isEmpty() ? QStringLiteral("[Escape]") : answers_.takeFirst();
        if (keys == u"[Escape]") {
            QTest::keyClick(focused(), Qt::Key_Escape);
            return;
        }
        // "[Return]" types nothing and accepts the box as it stands; other text, such as "0", is
        // typed first and then confirmed by the same Return.
        if (keys != u"[Return]")
            QTest::keyClicks(focused(), keys);
        QTest::keyClick(focused(), Qt::Key_Return);
    }

    QStringList answers_;
    QStringList noted_;
    // Declared last and so destroyed first: no tick can reach the lists once they are gone.
    QTimer poll_;
};

QString box(QAccessible::Role role, const QString& name, const QString& description)
{
    return QString::number(role) + u'|' + name + u'|' + description;
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void oneYear_data();
    void oneYear();
    void boxTextsInPlainWords();
    void namesOfPictureClipGridAndList();
};

void ScreenReaderTest::oneYear_data()
{
    QTest::addColumn<int>("eventClock");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes"); // each box's focus: role|name|description, as regular expressions
    QTest::addColumn<QString>("outcome");   // the description of "БАЛАНС" once the event is over
    const auto button = QAccessible::Button;
    const auto text = QAccessible::EditableText;
    const QString ok = QStringLiteral("OK");
    const QString treasury = QStringLiteral("Деньги\\(буксики\\): \\d+");
    QTest::newRow("wife") << 36000017 << QStringList{"[Return]"}
                          << QStringList{box(button, ok, QStringLiteral("ХОЧУ \\d+ буксиков ") + treasury)}
                          << QStringLiteral("Жена осталась довольной Проверьте свой баланс !");
    QTest::newRow("daughter") << 36000022 << QStringList{"[Escape]"}
                              << QStringList{box(button, ok, QStringLiteral("ХОЧУ ЗАМУЖ и \\d+ буксиков ") + treasury)}
                              << QStringLiteral("Жених дочери скрылся и прихватил деньги ! Проверьте свой баланс !");
    QTest::newRow("war") << 36000012 << QStringList{"[Return]", "0"}
                         << QStringList{box(button, ok, treasury),
                                        box(text, QStringLiteral("Введите число солдат"),
                                            QStringLiteral("Разведка противника: \\d+ человек ") + treasury
                                                + QStringLiteral(", Солдаты: \\d+, Цена 1 ед\\.: \\d+"))}
                         << QStringLiteral("(ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !|ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !) "
                                           "Проверьте свой баланс !");
    QTest::newRow("offer") << 36000000 << QStringList{"0"}
                           << QStringList{box(text, QStringLiteral("Введите Вашу сумму"),
                                              QStringLiteral("Предлагаю вложить деньги под \\d+ процентов ! ")
                                                  + treasury)}
                           << QStringLiteral("(Банк прогорел, прибыль 0 буксиков|Ваша прибыль: 0 буксиков) "
                                             "Проверьте свой баланс !");
    // The inheritance shows the text Label3 had last, already heard: no news.
    QTest::newRow("inheritance") << 36000001 << QStringList{"[Return]"} << QStringList{box(button, ok, treasury)}
                                 << QStringLiteral("Вас ждёт сюрприз ! Проверьте свой баланс !");
}

// A year and the end of the reign by keyboard; every step's text heard once.
void ScreenReaderTest::oneYear()
{
    QFETCH(int, eventClock);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, outcome);
    fixture::RunFolder run;
    fixture::FixedClock clock(startClock);
    TForm1 form(120);
    fixture::showStartScreen(form);
    const auto button = QAccessible::Button;
    const auto text = QAccessible::EditableText;

    CHECK_HEARD(text, QStringLiteral("Сколько лет желаете править \\?"), QString());
    QTest::keyClicks(focused(), QStringLiteral("1"));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    settle();
    // The grid is told the news while its editor has the focus.
    CHECK_HEARD(text, QStringLiteral("Деньги\\(буксики\\)"), QString());
    QCOMPARE(form.SG1->accessibleDescription(), QStringLiteral("Ваш первоначальный капитал: 1200 год"));
    press(Qt::Key_Right);
    CHECK_HEARD(text, QStringLiteral("Деньги\\(буксики\\), Количество: 1909"), QString());
    press(Qt::Key_Left);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    CHECK_HEARD(text, QStringLiteral("Пища \\(т\\)"), QString());

    tabTo(form.Edit1);
    CHECK_HEARD(text, QStringLiteral("Выберите категорию и введите количество: Пища \\(т\\)"), QString());
    QTest::keyClicks(focused(), QStringLiteral("2"));
    tabTo(form.Button11);
    CHECK_HEARD(button, QStringLiteral("Купить"), QString());
    // The trade's result is said at once on the button (tests/a11y/ hear
    // it), and is no news for the next control.
    press(Qt::Key_Space);
    settle();
    CHECK_HEARD(button, QStringLiteral("Купить"), QString());
    press(Qt::Key_Tab);
    settle();
    CHECK_HEARD(button, QStringLiteral("Продать"), QString());
    // A refused trade changes nothing: its box was the news.
    form.Edit1->setText(QStringLiteral("99999"));
    bool refused = false;
    whenBoxShown([&refused](QDialog* box) {
        refused = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    press(Qt::Key_Space);
    QVERIFY(refused);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(heard().description, QString());
    tabTo(form.Button10);
    CHECK_HEARD(button, QStringLiteral("Закончить торг"), QString());
    press(Qt::Key_Return);
    settle();
    CHECK_HEARD(button, QStringLiteral("БАЛАНС"),
                QStringLiteral("Урожай \\d+ тонн Родилось \\d+ крестьян Жалованье \\d+ буксиков Съедено \\d+ тонн "
                               "Без пищи и жалованья подданные гибнут !"));
    tabTo(form.Button1);
    CHECK_HEARD(button, QStringLiteral("OK"), QString()); // the report was heard on "БАЛАНС"

    clock.set(eventClock);
    BoxReader reader(answers);
    press(Qt::Key_Return);
    settle();
    QCOMPARE(reader.noted().size(), boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i)
        QVERIFY2(QRegularExpression(u'^' + boxes[i] + u'$').match(reader.noted()[i]).hasMatch(),
                 qPrintable(reader.noted()[i]));
    // The offscreen platform has no window manager to hand the focus back.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    CHECK_HEARD(button, QStringLiteral("БАЛАНС"), outcome);

    tabTo(form.BitBtn1);
    CHECK_HEARD(button, QStringLiteral("ДАЛЬШЕ"), QString());
    press(Qt::Key_Return);
    settle();
    CHECK_HEARD(button, QStringLiteral("Аллея героев"),
                QStringLiteral("ВАШЕ ВЕЛИЧЕСТВО, Вы набрали %1 очков за 1 лет До новых встреч !").arg(form.ochki));
    tabTo(form.BitBtn3);
    press(Qt::Key_Return);
    // The year, moved on once the focus was on the hall, was said there.
    CHECK_HEARD(text, QStringLiteral("Введите своё имя"), QString());
}

// The boxes' letter-spaced texts are read as words, shown as they are.
void ScreenReaderTest::boxTextsInPlainWords()
{
    fixture::RunFolder run;
    fixture::FixedClock clock(startClock);
    TForm1 form(120);
    fixture::showStartScreen(form);
    QString shown, read;
    // Set up before the key that opens the box. The lambda fills the locals by reference while the
    // box is open, as its labels may not outlive it.
    whenBoxShown([&](QDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Labels without text are passed over, so that they do not overwrite the message.
            if (!label->text().isEmpty()) {
                shown = label->text();
                read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            }
        }
        QTest::keyClick(box->focusWidget(), Qt::Key_N);
    });
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Space);
    QCOMPARE(shown, QStringLiteral("В А Ш Е       В Е Л И Ч Е С Т В О ,\n Желаете      покинуть      нас ?"));
    // Single spaces between letters are dropped and longer runs part the words: "В А Ш Е       В Е
    // Л И" is read "ВАШЕ ВЕЛИ". The line break becomes one space.
    QCOMPARE(read, QStringLiteral("ВАШЕ ВЕЛИЧЕСТВО, Желаете покинуть нас ?"));
}

// The form is never shown here, so the names must be in place once it is constructed.
void ScreenReaderTest::namesOfPictureClipGridAndList()
{
    TForm1 form(120);
    const QList<std::pair<QWidget*, QString>> named = {{form.Image1, QStringLiteral("Тавелира")},
                                                       {form.Animate1, QStringLiteral("Сцена")},
                                                       {form.SG1, QStringLiteral("Баланс")},
                                                       {form.ListBox1, QStringLiteral("Аллея героев")}};
    for (const auto& [widget, name] : named)
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(ScreenReaderTest)
#include "tst_screenreader.moc"
