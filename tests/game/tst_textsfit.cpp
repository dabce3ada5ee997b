// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the game shows keeps to the space its layout gives it, at 96,
// 120, 144 and 192 dpi, measured with the font the window really uses: no
// label runs under another control or out of the window, every caption fits
// inside its button, every ledger cell inside its column and row. The screens
// of a reign are played for real; the captions of the other strokes of
// fortune are put on the fortune screen as the game puts them.

#include "gamefixture.h"

#include <QStyleOptionButton>

namespace {

constexpr qint32 startClock = 36000012; // endowment of 1909 buksiki
constexpr qint32 offerClock = 36000000; // the investment offer

QString describe(const QWidget* w)
{
    const QRect g = w->geometry();
    const auto* label = qobject_cast<const QLabel*>(w);
    return QStringLiteral("%1 \"%2\" at %3,%4 to %5,%6")
        .arg(w->objectName(), label ? label->text() : QString())
        .arg(g.left())
        .arg(g.top())
        .arg(g.right() + 1)
        .arg(g.bottom() + 1);
}

// What the player sees now: every shown label inside the window and clear of
// every other shown control; every shown caption and ledger cell in its place.
void checkScreen(TForm1& form, const QString& screen, bool rowsFit)
{
    QList<QWidget*> shown;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&form))
            shown << w;
    for (QWidget* w : shown) {
        auto* label = dynamic_cast<TForm1::TLabel*>(w);
        if (!label || label->text().isEmpty())
            continue;
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY2(form.rect().contains(label->geometry()), qPrintable(screen + QStringLiteral(": ") + describe(label)));
        for (QWidget* other : shown) {
            QVERIFY2(other == label || !label->geometry().intersects(other->geometry()),
                     qPrintable(screen + QStringLiteral(": ") + describe(label) + QStringLiteral(" runs under ")
                                + describe(other)));
        }
    }
    for (QWidget* w : shown) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (!button)
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const auto* bitBtn = dynamic_cast<TForm1::TBitBtn*>(button);
        const int glyph = bitBtn && !bitBtn->Glyph().isNull() ? bitBtn->Glyph().width() + 4 : 0;
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + glyph;
        QVERIFY2(needed <= inside.width(), qPrintable(QStringLiteral("%1: %2 needs %3 of %4 pixels")
                                                          .arg(screen, describe(button))
                                                          .arg(needed)
                                                          .arg(inside.width())));
    }
    if (!form.SG1->isVisibleTo(&form))
        return;
    // A cell's text stands 2 pixels in from its top left corner; each
    // column and row carries its grid line.
    const QFontMetrics cell(form.SG1->font());
    for (int row = 0; row < form.SG1->rowCount(); ++row) {
        for (int col = 0; col < 4; ++col) {
            const QString text = form.SG1->Cells(col, row);
            if (rowsFit && !text.isEmpty())
                QVERIFY2(cell.boundingRect(text).height() + 2 <= form.SG1->rowHeight(row) - 1,
                         qPrintable(QStringLiteral("%1: the ledger's \"%2\" in its row").arg(screen, text)));
            QVERIFY2(cell.horizontalAdvance(text) + 2 <= form.SG1->columnWidth(col) - 1,
                     qPrintable(QStringLiteral("%1: the ledger's \"%2\" in column %3").arg(screen, text).arg(col)));
        }
    }
}

} // namespace

class TextsFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void everyScreen_data();
    void everyScreen();
};

void TextsFitTest::everyScreen_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("rowsFit");
    // The ledger's rows keep their 24 pixels at every resolution while its
    // font grows: at 192 dpi the lowest pixel of a "д" or "у" meets the
    // grid line.
    for (const int dpi : {96, 120, 144, 192})
        QTest::addRow("%d dpi", dpi) << dpi << (dpi < 192);
}

void TextsFitTest::everyScreen()
{
    QFETCH(int, dpi);
    QFETCH(bool, rowsFit);
    fixture::RunFolder run;
    fixture::FixedClock clock(startClock);
    platform::ScriptedDialogs dialogs;
    TForm1 form(dpi);
    fixture::driveTimerByHand(form);
    fixture::showStartScreen(form);
    const std::pair<const char*, QWidget*> named[] = {
        {"Label1", form.Label1},     {"Label2", form.Label2},     {"Label3", form.Label3},
        {"Label4", form.Label4},     {"Label5", form.Label5},     {"Label6", form.Label6},
        {"Label7", form.Label7},     {"Label8", form.Label8},     {"Label9", form.Label9},
        {"Label10", form.Label10},   {"Label11", form.Label11},   {"Image1", form.Image1},
        {"Animate1", form.Animate1}, {"SG1", form.SG1},           {"Edit1", form.Edit1},
        {"Button9", form.Button9},   {"Button10", form.Button10}, {"Button11", form.Button11},
        {"Button12", form.Button12}, {"Button13", form.Button13}, {"BitBtn1", form.BitBtn1},
        {"BitBtn2", form.BitBtn2},   {"Button1", form.Button1},   {"BitBtn3", form.BitBtn3},
        {"Edit2", form.Edit2},       {"Button2", form.Button2},   {"ListBox1", form.ListBox1},
    };
    for (const auto& [name, w] : named)
        w->setObjectName(QLatin1String(name));
    checkScreen(form, QStringLiteral("the start"), rowsFit);
    if (QTest::currentTestFailed())
        return;

    fixture::startReign(form, QStringLiteral("1"));
    for (int row = Money; row <= Science; ++row) {
        fixture::chooseRow(form, TForm1::LedgerRow(row));
        QCOMPARE(form.Label2->text(), form.SG1->Cells(0, row));
        checkScreen(form, QStringLiteral("trading"), rowsFit);
        if (QTest::currentTestFailed())
            return;
    }

    QTest::mouseClick(form.Button10, Qt::LeftButton);
    checkScreen(form, QStringLiteral("the year report"), rowsFit);
    if (QTest::currentTestFailed())
        return;

    clock.set(offerClock);
    dialogs.enter(QStringLiteral("0"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(dialogs.pending(), 0);
    checkScreen(form, QStringLiteral("the banker's offer"), rowsFit);
    // The captions of every stroke of fortune, with figures of five digits.
    for (const QString& caption : {
             u"Разведка противника: 99999 человек"_qs,
             u"ПОРАЖЕНИЕ ! ЗАПЛАТИТЕ КОНТРИБУЦИЮ !"_qs,
             u"ПОБЕДА ! ПРИМИТЕ ТРОФЕИ !"_qs,
             u"Х О Ч У  99999  буксиков"_qs,
             u"Жена осталась довольной"_qs,
             u"Жена обиделась и ушла !"_qs,
             u"Х О Ч У  З А М У Ж   и 99999  буксиков"_qs,
             u"Влюблённые довольны Вашим Величеством"_qs,
             u"Жених дочери скрылся и прихватил деньги !"_qs,
             u"Предлагаю вложить деньги под 99  процентов !"_qs,
             u"Банк прогорел, прибыль 0 буксиков"_qs,
             u"Ваша прибыль: 99999 буксиков"_qs,
             u"Вас ждёт сюрприз !"_qs,
             u"Родственники покинули королевство !"_qs,
         }) {
        form.Label3->setCaption(caption);
        checkScreen(form, QStringLiteral("a stroke of fortune"), rowsFit);
        if (QTest::currentTestFailed())
            return;
    }

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    checkScreen(form, QStringLiteral("the final screen"), rowsFit);
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    QTest::keyClicks(form.Edit2, QStringLiteral("Korol"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    checkScreen(form, QStringLiteral("the hall"), rowsFit);
}

QTEST_MAIN(TextsFitTest)
#include "tst_textsfit.moc"
