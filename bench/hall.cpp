// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame over a results file of any make: one recording until the
// list is on screen, a repaint of the window, one of the list alone and one
// letter typed into the name field, each timed once, the peak memory the
// recording added, and letters typed into the focused list. The file holds
// ordinary CR LF lines (a count of them, or mebibytes, MB here), lines of one
// "x", lone CRs (an empty line each) or LF-only line ends, which the game
// reads as one enormous line. Run by hand:
//   bench_hall empty | lines N | crlf MB | x MB | cr MB | lf MB
// Nothing here is a test.

#include "gamefixture.h"
#include "processstats.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const QByteArray recorded = "Ivan - 12345 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 10 \xEB\xE5\xF2";

// The line the file of `kind` repeats, its line end included.
QByteArray lineOf(const char* kind)
{
    if (std::strcmp(kind, "x") == 0)
        return "x\r\n";
    if (std::strcmp(kind, "cr") == 0)
        return "\r";
    if (std::strcmp(kind, "lf") == 0)
        return recorded + '\n';
    return recorded + "\r\n";
}

// Writes `count` copies of `line` through a small buffer, so that making the
// file leaves no mark on the peak memory measured after it.
bool writeResults(const QString& path, const QByteArray& line, qint64 count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 perBlock = std::max<qint64>(1, 65536 / line.size());
    const QByteArray block = line.repeated(perBlock);
    for (qint64 left = count; left > 0; left -= perBlock) {
        const QByteArray& bytes = left >= perBlock ? block : line.repeated(left);
        if (file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

template <typename Step>
double msOf(Step step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const char* kind = argc > 1 ? argv[1] : "";
    const bool known = std::strcmp(kind, "empty") == 0 || std::strcmp(kind, "lines") == 0
                       || std::strcmp(kind, "crlf") == 0 || std::strcmp(kind, "x") == 0 || std::strcmp(kind, "cr") == 0
                       || std::strcmp(kind, "lf") == 0;
    if (!known || (std::strcmp(kind, "empty") != 0 && argc < 3)) {
        std::fprintf(stderr, "usage: bench_hall empty | lines N | crlf MB | x MB | cr MB | lf MB\n");
        return 2;
    }
    const qint64 amount = argc > 2 ? std::atoll(argv[2]) : 0;
    const QByteArray line = lineOf(kind);
    const qint64 count = std::strcmp(kind, "empty") == 0   ? 0
                         : std::strcmp(kind, "lines") == 0 ? amount
                                                           : (amount * 1048576 + line.size() - 1) / line.size();
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    fixture::RunFolder run;
    const QString rez = run.path(QStringLiteral("rez.txt"));
    if (!writeResults(rez, line, count)) {
        std::fprintf(stderr, "cannot write rez.txt\n");
        return 1;
    }

    TForm1 form(120);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window never came on screen\n");
        return 1;
    }
    form.srok = 10;
    form.kol[1] = 12345;
    form.konec();
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("Ivan"));
    QCoreApplication::processEvents();
    form.repaint();
    const long peakBefore = bench::peakRssKb();

    // Until the list is on screen: the list lays its entries out late, at its first paint.
    const double record = msOf([&] {
        form.Button2Click(form.Button2);
        QCoreApplication::processEvents();
        form.repaint();
    });
    const long peakAfter = bench::peakRssKb();
    const double windowRepaint = msOf([&] { form.repaint(); });
    const double listRepaint = msOf([&] { form.ListBox1->viewport()->repaint(); });
    const double keystroke = msOf([&] {
        QTest::keyClick(form.Edit2, Qt::Key_A);
        QCoreApplication::processEvents();
    });
    // Letters typed into the focused list, each until its search is done:
    // the median of five "о" that no entry begins with, though the recorded
    // one holds it (the whole file looked through), then from the top the
    // word the recorded entry begins with, its first letter a new word.
    form.ListBox1->setFocus();
    std::vector<double> nothingFound;
    for (int i = 0; i < 5; ++i)
        nothingFound.push_back(msOf([&] { fixture::typeText(QStringLiteral("о")); }));
    std::sort(nothingFound.begin(), nothingFound.end());
    form.ListBox1->setCurrentRow(0);
    QApplication::setKeyboardInputInterval(1);
    QTest::qWait(10);
    const double word = msOf([&] {
        fixture::typeText(QStringLiteral("i"));
        QApplication::setKeyboardInputInterval(3600000); // the rest joined to it, however long each takes
        fixture::typeText(QStringLiteral("va"));
    });
    std::printf("%s %lld: %d entries, record %.1f ms, peak +%ld KB (%ld KB), window repaint %.1f ms, "
                "list repaint %.1f ms, keystroke %.1f ms, list key found nowhere %.1f ms, list word of 3 letters "
                "%.1f ms (to entry %d), rez.txt %lld bytes\n",
                kind, static_cast<long long>(amount), form.ListBox1->count(), record, peakAfter - peakBefore, peakAfter,
                windowRepaint, listRepaint, keystroke, nothingFound[2], word, form.ListBox1->currentRow(),
                static_cast<long long>(QFileInfo(rez).size()));
    return 0;
}
