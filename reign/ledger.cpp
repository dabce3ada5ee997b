// SPDX-License-Identifier: GPL-3.0-or-later
// The kingdom ledger and the grid that shows it.

#include "reign/arithmetic.h"
#include "ui/Unit1.h"

#include <array>

using reign::number;
using reign::saturated;

namespace {

// Shows the ledger tables in the grid SG1 and records which row the player has chosen. tablica()
// works out each row's value from holding and price before writing it; the grid's request for edit
// text sets stroka, the row that trade() buys or sells.
const std::array<QString, 4> headers = {QStringLiteral("Категория"), QStringLiteral("Количество"),
                                        QStringLiteral("Цена 1 ед."), QStringLiteral("Цена товара")};

// The blank first entry stands for the heading row, so a LedgerRow value indexes its own label.
const std::array<QString, TForm1::Science + 1> labels = {
    QString(),
    QStringLiteral("Деньги(буксики)"),
    QStringLiteral("Золото (кг)"),
    QStringLiteral("Земля (га)"),
    QStringLiteral("Пища (т)"),
    QStringLiteral("Крестьяне"),
    QStringLiteral("Солдаты"),
    QStringLiteral("Соц. сфера"),
    QStringLiteral("Производство"),
    QStringLiteral("Наука"),
};

} // namespace

void TForm1::writeNumber(int col, int row, qint32 value)
{
    SG1->setCells(col, row, number(value));
}

void TForm1::writeHeadings()
{
    for (int col = 0; col < 4; ++col)
        SG1->setCells(col, 0, headers[col]);
    for (int row = Money; row <= Science; ++row)
        SG1->setCells(0, row, labels[row]);
}

void TForm1::tablica(qint32 n)
{
    writeHeadings();
    SG1->show();
    writeNumber(1, Money, kol[Money]);
    writeNumber(3, Money, kol[Money]);
    // Rows beyond n keep their old cells, and the cap keeps the index inside the tables. Money has
    // no unit price, so it is written separately above.
    for (int r = Gold; r <= std::min<qint32>(n, Science); ++r) {
        stoim[r] = saturated(qint64(kol[r]) * cena[r]);
        writeNumber(1, r, kol[r]);
        writeNumber(2, r, cena[r]);
        writeNumber(3, r, stoim[r]);
    }
}

void TForm1::SG1GetEditText(QObject*, int ACol, int ARow, QString& Value)
{
    Value = SG1->Cells(ACol, ARow);
    Label2->setCaption(SG1->Cells(0, ARow));
    // Label2 and stroka change together, so the name shown matches the row traded.
    stroka = ARow;
}

void TForm1::Button9Click(QObject*)
{
    Label6->hide();
    Label3->hide();
    tablica(Science);
    BitBtn2->hide();
}
