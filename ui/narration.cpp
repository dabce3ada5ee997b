// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about Form1: the names of the controls that
// show no text of their own, the labels' news (the question, the year, the
// report, the outcome of a stroke of fortune, the score), a trade's result,
// and in the boxes of a stroke of fortune the ledger's figures they ask about.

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

    const auto holding = [this](int row) { return SG1->Cells(0, row) + QStringLiteral(": ") + SG1->Cells(1, row); };
    // A trade shows its result only on the grid: the chosen row and the
    // treasury. A refused trade changes nothing, and its box was the news.
    auto holdings = [this, holding] {
        return stroka == Money ? holding(Money) : holding(stroka) + QStringLiteral(", ") + holding(Money);
    };
    auto before = std::make_shared<QString>();
    for (QPushButton* trading : {Button11.get(), Button12.get()}) {
        connect(trading, &QPushButton::pressed, this, [before, holdings] { *before = holdings(); });
        connect(trading, &QPushButton::clicked, this, [before, holdings] {
            if (const QString now = holdings(); now != *before)
                platform::announce(now);
        });
    }

    // The questions of a stroke of fortune are asked over the ledger (the
    // exit question, over the final ledger, is none of them).
    platform::describeBoxes([this, holding](const QString& title) {
        if (!SG1->isVisible() || BitBtn2->isVisible())
            return QString();
        if (title == u"РЕКРУТЫ")
            return holding(Money) + QStringLiteral(", ") + holding(Soldiers) + QStringLiteral(", ") + SG1->Cells(2, 0)
                   + QStringLiteral(": ") + SG1->Cells(2, Soldiers);
        if (title == u"Confirm" || title == u"Вложение денег")
            return holding(Money);
        return QString();
    });
}
