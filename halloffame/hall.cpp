// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame: the reign recorded under the player's name, then every
// recorded reign listed in file order.

#include "halloffame/cp1251.h"
#include "halloffame/linesearch.h"
#include "halloffame/resultsfile.h"
#include "system/paths.h"
#include "ui/Unit1.h"

#include <memory>
#include <new>

namespace {

// The results file's lines as the hall lists them: its bytes, each line
// decoded from Windows-1251 only when it is drawn.
class HallEntries : public platform::ListLines {
public:
    explicit HallEntries(halloffame::ResultsLines lines) : lines_(std::move(lines)) {}
    qsizetype count() const override { return lines_.count(); }
    // One byte is one character in the code page.
    QString text(qsizetype i, qsizetype most) const override
    {
        const QByteArrayView line = lines_.line(i);
        return halloffame::fromCp1251(line.first(std::min(most, line.size())));
    }
    qsizetype find(QStringView prefix, qsizetype from, qsizetype to) const override
    {
        return halloffame::findLineStart(lines_, prefix, from, to);
    }

private:
    halloffame::ResultsLines lines_;
};

} // namespace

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
    try {
        halloffame::readRecords(path, [this](halloffame::ResultsLines lines) {
            ListBox1->place(std::make_shared<const HallEntries>(std::move(lines)));
        });
    } catch (const std::bad_alloc&) {
        // The file's lines are the list's entries: a file too large for memory is a list too long.
        throw TListBox::unableToInsert();
    }
}
