// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a whole reign: ten years (or as many as the argument says)
// played through the handlers with every box answered from a script, each
// fortune event in turn, every screen painted, and the result recorded in the
// hall of fame. Prints the process's peak resident set, to set beside
// bench_bare's.

#include "eventscript.h"
#include "gamefixture.h"
#include "processstats.h"

#include <cstdio>
#include <cstdlib>

using platform::ModalResult;

namespace {

// A time of day at which prikol draws the given event (1 to 5).
qint32 clockFor(int event)
{
    for (qint32 ms = 0;; ++ms) {
        if (std::max(fixture::Draws(quint32(ms)).next(6), 1) == event)
            return ms;
    }
}

void paint()
{
    QCoreApplication::processEvents();
}

// One unit of land bought or sold; the warning of a treasury or a holding
// that falls short is answered.
void tradeLand(TForm1& form, platform::ScriptedDialogs& dialogs, bool buying)
{
    if (buying ? form.cena[Land] > form.kol[Money] : form.kol[Land] < 1)
        dialogs.answer(ModalResult::Ok);
    form.Edit1->setText(QStringLiteral("1"));
    buying ? form.Button11Click(form.Button11) : form.Button12Click(form.Button12);
    paint();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    const int years = argc > 1 ? std::atoi(argv[1]) : 10;
    fixture::RunFolder run;
    fixture::FixedClock clock(36007000);
    platform::ScriptedDialogs dialogs;

    TForm1 form(120);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the window never became active\n");
        return 1;
    }
    form.Edit1->setText(QString::number(years));
    form.Button13Click(form.Button13);
    for (int year = 0; year < years; ++year) {
        paint();
        fixture::chooseRow(form, Land);
        tradeLand(form, dialogs, true);
        tradeLand(form, dialogs, false);
        form.Button10Click(form.Button10);
        paint();
        form.Button9Click(form.Button9);
        paint();
        clock.set(clockFor(year % 5 + 1));
        bench::fortuneEvents[year % 5].script(dialogs);
        form.Button1Click(form.Button1);
        paint();
        form.BitBtn1Click(form.BitBtn1);
    }
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("Бенчмарк"));
    form.Button2Click(form.Button2);
    paint();

    if (dialogs.pending() != 0 || form.god != 1200 + years || form.ListBox1->count() != 1) {
        std::fprintf(stderr, "the reign went astray: %d answers left, year %d\n", dialogs.pending(), form.god);
        return 1;
    }
    std::printf("reign-years %d boxes %d peak-rss-kb %ld\n", years, int(dialogs.shown().size()), bench::peakRssKb());
    return 0;
}
