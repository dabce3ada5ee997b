// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame: the reign recorded under the player's name, then every
// recorded reign listed in file order.

#include "halloffame/resultsfile.h"
#include "platform/paths.h"
#include "ui/Unit1.h"

void TForm1::BitBtn3Click(QObject*)
{
    Edit2->show();
    Button2->show();
    Label6->setCaption(QStringLiteral("Введите своё имя"));
    Edit2->setFocus();
}

void TForm1::Button2Click(QObject*)
{
    const QString line = halloffame::recordLine(Edit2->text(), ochki, srok);
    SaveDialog1.setFileName(QStringLiteral("rez.txt"));
    const QString path = platform::resolvePath(SaveDialog1.FileName());
    halloffame::appendRecord(path, line);
    ListBox1->show();
    // The hall lists "Rez.txt", the same name as "rez.txt" once letter case
    // is ignored: always the file just written, even where a folder holds both.
    halloffame::readRecords(path, [this](int i, const QString& entry) { ListBox1->placeAt(i, entry); });
}
