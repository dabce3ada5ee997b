// SPDX-License-Identifier: GPL-3.0-or-later
// A whole reign as a player's session: twenty years (or as many as the first
// argument says) played through the handlers with every box answered from a
// script, each fortune event in turn, every screen painted, and the result
// recorded in the hall of fame. The start screen's "ОК" is pressed some time
// after the window is up (the second argument, in milliseconds, 500 unless
// told; 0 presses it at once), while the sound output opens in the
// background as in the game. Prints the process's peak resident set, to set
// beside bench_bare's, and the longest handler: the time of the call alone,
// and with the paint of the screen it left.
//   bench_reign [years] [ms before the first "ОК"]

#include "eventscript.h"
#include "gamefixture.h"
#include "processstats.h"

#include "app/startgame.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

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

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The longest of the handlers run through it, alone and with their paint.
class Stopwatch {
public:
    void run(const char* name, const std::function<void()>& handler)
    {
        QElapsedTimer timer;
        timer.start();
        handler();
        const double alone = msSince(timer);
        QCoreApplication::processEvents(); // the screen it left painted
        const double painted = msSince(timer);
        if (alone > longest_) {
            longest_ = alone;
            longestName_ = name;
        }
        if (painted > longestPainted_) {
            longestPainted_ = painted;
            longestPaintedName_ = name;
        }
        last_ = alone;
    }
    void print() const
    {
        std::printf("longest-handler-ms %.2f longest-handler %s longest-painted-ms %.2f longest-painted %s ", longest_,
                    word(longestName_).c_str(), longestPainted_, word(longestPaintedName_).c_str());
    }
    double last() const { return last_; }

private:
    // A name as one word, so that the scripts read it as one value.
    static std::string word(std::string name)
    {
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    }

    double longest_ = 0, longestPainted_ = 0, last_ = 0;
    const char* longestName_ = "none";
    const char* longestPaintedName_ = "none";
};

} // namespace

int main(int argc, char* argv[])
{
    const auto app = game::startApplication(argc, argv);
    const int years = argc > 1 ? std::atoi(argv[1]) : 20;
    const int okAfterMs = argc > 2 ? std::atoi(argv[2]) : 500;
    fixture::RunFolder run;
    fixture::FixedClock clock(36007000);
    platform::ScriptedDialogs dialogs;
    Stopwatch handlers;

    TForm1 form(120);
    game::readyWindow(form);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the window never became active\n");
        return 1;
    }
    if (okAfterMs > 0)
        QTest::qWait(okAfterMs);
    form.Edit1->setText(QString::number(years));
    handlers.run("start-ok", [&] { form.Button13Click(form.Button13); });
    const double firstOkMs = handlers.last();

    // One unit of land bought or sold; the warning of a treasury or a
    // holding that falls short is answered.
    auto tradeLand = [&](bool buying) {
        if (buying ? form.cena[Land] > form.kol[Money] : form.kol[Land] < 1)
            dialogs.answer(ModalResult::Ok);
        form.Edit1->setText(QStringLiteral("1"));
        if (buying)
            handlers.run("buy", [&] { form.Button11Click(form.Button11); });
        else
            handlers.run("sell", [&] { form.Button12Click(form.Button12); });
    };
    for (int year = 0; year < years; ++year) {
        handlers.run("arrow-keys", [&] { fixture::chooseRow(form, Land); });
        tradeLand(true);
        tradeLand(false);
        handlers.run("end-trading", [&] { form.Button10Click(form.Button10); });
        handlers.run("balance", [&] { form.Button9Click(form.Button9); });
        clock.set(clockFor(year % 5 + 1));
        bench::fortuneEvents[year % 5].script(dialogs);
        handlers.run(bench::fortuneEvents[year % 5].name, [&] { form.Button1Click(form.Button1); });
        handlers.run("next-year", [&] { form.BitBtn1Click(form.BitBtn1); });
    }
    handlers.run("hall-of-fame", [&] { form.BitBtn3Click(form.BitBtn3); });
    form.Edit2->setText(QStringLiteral("Бенчмарк"));
    handlers.run("record-ok", [&] { form.Button2Click(form.Button2); });

    if (dialogs.pending() != 0 || form.god != 1200 + years || form.ListBox1->count() != 1) {
        std::fprintf(stderr, "the reign went astray: %d answers left, year %d\n", dialogs.pending(), form.god);
        return 1;
    }
    std::printf("reign-years %d boxes %d ok-after-ms %d first-ok-ms %.2f ", years, int(dialogs.shown().size()),
                okAfterMs, firstOkMs);
    handlers.print();
    std::printf("peak-rss-kb %ld\n", bench::peakRssKb());
    return 0;
}
