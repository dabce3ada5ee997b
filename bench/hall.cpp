// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame with a 50 MB results file: one recording until the list
// is on screen, a repaint of the window, one of the list alone and one letter
// typed into the name field, each timed once. The file is either of ordinary
// CR LF lines or of LF-only line ends, which the game reads as one enormous
// line. Run by hand:
//   bench_hall crlf|lf [megabytes]
// Nothing here is a test.

#include "gamefixture.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A results file of about `megabytes` MB of recorded lines ended by `lineEnd`.
QByteArray resultsOf(qsizetype megabytes, const QByteArray& lineEnd)
{
    const QByteArray line = "Ivan - 12345 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 10 \xEB\xE5\xF2" + lineEnd;
    QByteArray bytes;
    bytes.reserve(megabytes * 1000000 + line.size());
    while (bytes.size() < megabytes * 1000000)
        bytes += line;
    return bytes;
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
    if (argc < 2 || (std::strcmp(argv[1], "crlf") != 0 && std::strcmp(argv[1], "lf") != 0)) {
        std::fprintf(stderr, "usage: bench_hall crlf|lf [megabytes]\n");
        return 2;
    }
    const bool lfOnly = std::strcmp(argv[1], "lf") == 0;
    const qsizetype megabytes = argc > 2 ? std::atoi(argv[2]) : 50;
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    fixture::RunFolder run;
    {
        QFile file(run.path(QStringLiteral("rez.txt")));
        const QByteArray bytes = resultsOf(megabytes, lfOnly ? "\n" : "\r\n");
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write rez.txt\n");
            return 1;
        }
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

    // Until the list is on screen: the list lays its entries out late, at its first paint.
    const double record = msOf([&] {
        form.Button2Click(form.Button2);
        QCoreApplication::processEvents();
        form.repaint();
    });
    const double windowRepaint = msOf([&] { form.repaint(); });
    const double listRepaint = msOf([&] { form.ListBox1->viewport()->repaint(); });
    const double keystroke = msOf([&] {
        QTest::keyClick(form.Edit2, Qt::Key_A);
        QCoreApplication::processEvents();
    });
    std::printf("%s %lld MB: %d entries, record %.0f ms, window repaint %.1f ms, list repaint %.1f ms, "
                "keystroke %.1f ms\n",
                argv[1], static_cast<long long>(megabytes), form.ListBox1->count(), record, windowRepaint, listRepaint,
                keystroke);
    return 0;
}
