// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about Form1: the names of the controls that
// show no text of their own, and the labels' news (the question, the year, the
// report, the outcome of a stroke of fortune, the score) given to the control
// the player is on.

#include "desktop/narration.h"
#include "ui/Unit1.h"

void TForm1::connectNarration()
{
    Image1->setAccessibleName(QStringLiteral("Тавелира"));
    // The entry field answers the question above it, or, while trading, the
    // prompt and the chosen row beside it. The start screen's focus, at the
    // first activation, leaves the trading prompt unmade.
    platform::nameAfter(Edit1, [this] {
        const bool trading = hiddenMade_ && Label1->isVisible();
        return trading ? Label1->text() + QStringLiteral("  ") + Label2->text() : Label3->text();
    });
    platform::tellNews({{Label3}});
}

void TForm1::connectHiddenNarration()
{
    Animate1->setAccessibleName(QStringLiteral("Сцена"));
    SG1->setAccessibleName(QStringLiteral("Баланс"));
    ListBox1->setAccessibleName(QStringLiteral("Аллея героев"));
    platform::nameAfter(Edit2, [this] { return Label6->text(); });
    platform::tellNews({{Label4, Label5}, {Label6}, {Label7}, {Label8}, {Label9}, {Label10}, {Label11}});

    // A trade shows its result only on the grid: the chosen row and the treasury.
    auto tellHoldings = [this] {
        const auto holding = [this](int row) { return SG1->Cells(0, row) + QStringLiteral(": ") + SG1->Cells(1, row); };
        platform::announce(stroka == Money ? holding(Money) : holding(stroka) + QStringLiteral(", ") + holding(Money));
    };
    connect(Button11, &QPushButton::clicked, this, tellHoldings);
    connect(Button12, &QPushButton::clicked, this, tellHoldings);
}
