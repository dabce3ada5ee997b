// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame as the player meets it on the final screen: the name
// entry, the recording into rez.txt and the list of every recorded reign.

#include "gamefixture.h"
#include "halloffame/cp1251.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimer>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::ModalResult;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The final screen of a reign with the given score and length.
void finalScreen(TForm1& form, qint32 treasury, qint32 years)
{
    form.srok = years;
    form.kol[Money] = treasury;
    form.konec();
}

// Entry i as the list draws it.
QString drawnEntry(const TForm1& form, int i)
{
    return form.ListBox1->model()->data(form.ListBox1->model()->index(i, 0), Qt::DisplayRole).toString();
}

} // namespace

class HallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void nameEntry();
    void recordsAndLists_data();
    void recordsAndLists();
    void twoClicksRecordTwice();
    void longNameIsKeptWhole();
    void listFollowsTheFileByPosition();
    void entriesAreChosenByMouseAndKeys();
    void enormousLineIsListedWholeAndDrawnShort();
    void typedLettersFindTheNextEntry_data();
    void typedLettersFindTheNextEntry();
    void failureShowsTheErrorBox_data();
    void failureShowsTheErrorBox();
    void wholeReign();
    void linesThatFitAreListedUnderAnAddressLimit_data();
    void linesThatFitAreListedUnderAnAddressLimit();
};

void HallTest::nameEntry()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    finalScreen(form, 100, 1);
    QVERIFY(form.BitBtn3->isVisible());
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    QVERIFY(form.Edit2->isVisible());
    QVERIFY(form.Button2->isVisible());
    QCOMPARE(form.Label6->text(), QStringLiteral("Введите своё имя"));
    QCOMPARE(QApplication::focusWidget(), form.Edit2);
    QVERIFY(!form.ListBox1->isVisible());
}

void HallTest::recordsAndLists_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("treasury");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("entry");
    QTest::newRow("a name") << "Ivan" << 12345
                            << QByteArray("Ivan - 12345 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 3 \xEB\xE5\xF2\r\n")
                            << "Ivan - 12345 очков за 3 лет";
    QTest::newRow("no name")
        << "" << 7
        << QByteArray(
               "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 - 7 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 3 \xEB\xE5\xF2\r\n")
        << "Неизвестный - 7 очков за 3 лет";
    QTest::newRow("three blanks") << "   " << 0
                                  << QByteArray("    - 0 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 3 \xEB\xE5\xF2\r\n")
                                  << "    - 0 очков за 3 лет";
    QTest::newRow("Cyrillic, in debt")
        << "Пётр" << -500 << QByteArray("\xCF\xB8\xF2\xF0 - -500 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 3 \xEB\xE5\xF2\r\n")
        << "Пётр - -500 очков за 3 лет";
}

void HallTest::recordsAndLists()
{
    QFETCH(QString, typed);
    QFETCH(int, treasury);
    QFETCH(QByteArray, line);
    QFETCH(QString, entry);
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    finalScreen(form, treasury, 3);
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    fixture::typeText(typed);
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    QCOMPARE(fileBytes(run.path(QStringLiteral("rez.txt"))), line);
    QVERIFY(form.ListBox1->isVisible());
    QCOMPARE(form.ListBox1->entries(), QStringList{entry});
}

void HallTest::twoClicksRecordTwice()
{
    fixture::RunFolder run;
    TForm1 form(120);
    finalScreen(form, 42, 2);
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("Anna"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.Edit2->setText(QStringLiteral("Olga"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    const QByteArray anna = "Anna - 42 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 2 \xEB\xE5\xF2\r\n";
    QCOMPARE(fileBytes(run.path(QStringLiteral("rez.txt"))),
             anna + anna + QByteArray("Olga - 42 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 2 \xEB\xE5\xF2\r\n"));
    QCOMPARE(form.ListBox1->count(), 3);
    QCOMPARE(form.ListBox1->entry(2), QStringLiteral("Olga - 42 очков за 2 лет"));
    QCOMPARE(form.ListBox1->visualRect(form.ListBox1->model()->index(1, 0)).height(), 16);
}

void HallTest::longNameIsKeptWhole()
{
    fixture::RunFolder run;
    TForm1 form(120);
    finalScreen(form, 5, 1);
    form.BitBtn3Click(form.BitBtn3);
    const QString name(40000, u'a'); // longer than a Qt field holds by default
    form.Edit2->insert(name);
    form.Button2Click(form.Button2);
    QCOMPARE(form.ListBox1->entry(0), name + QStringLiteral(" - 5 очков за 1 лет"));
}

void HallTest::listFollowsTheFileByPosition()
{
    fixture::RunFolder run;
    {
        // Another program's lines, found under the other letter case.
        QFile f(run.path(QStringLiteral("Rez.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("zeta\r\nalpha\rmid\nline\r\n");
    }
    TForm1 form(120);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("B"));
    form.Button2Click(form.Button2);
    QCOMPARE(form.ListBox1->entries(),
             (QStringList{"zeta", "alpha", "mid\nline", QStringLiteral("B - 1 очков за 1 лет")}));
    QCOMPARE(drawnEntry(form, 2), QStringLiteral("mid line"));        // the whole entry, on the list's one line
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("rez.txt")))); // the same file, not a second one

    // Entries are replaced in place: a selection stays where it was.
    form.ListBox1->setCurrentRow(1);
    form.Button2Click(form.Button2);
    QCOMPARE(form.ListBox1->count(), 5);
    QCOMPARE(form.ListBox1->currentRow(), 1);
    QCOMPARE(form.ListBox1->entry(4), QStringLiteral("B - 1 очков за 1 лет"));
}

// The list scrolls a row at a time and shows the chosen entry, as a list box does.
void HallTest::entriesAreChosenByMouseAndKeys()
{
    fixture::RunFolder run;
    {
        QFile f(run.path(QStringLiteral("rez.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 10; ++i)
            f.write("line " + QByteArray::number(i) + "\r\n");
    }
    TForm1 form(120);
    fixture::showStartScreen(form);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    platform::TListBox* list = form.ListBox1;
    QCOMPARE(list->count(), 11);
    const auto shown = [list](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)).topLeft());
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->selectionModel()->isRowSelected(0));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(shown(1));
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), 10);
    QVERIFY(shown(10));
    QVERIFY(!shown(0));
    QCOMPARE(list->indexAt(QPoint(20, 8)).row(), 10);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(shown(0));
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
}

// A file whose line ends another program made LF alone: one line of millions
// of characters, kept whole in the entry, of which only the start is drawn.
void HallTest::enormousLineIsListedWholeAndDrawnShort()
{
    fixture::RunFolder run;
    QByteArray lfOnly;
    for (int i = 0; i < 100000; ++i)
        lfOnly += "Ivan - " + QByteArray::number(i) + " \xEE\xF7\xEA\xEE\xE2\n";
    {
        QFile f(run.path(QStringLiteral("rez.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lfOnly);
    }
    TForm1 form(120);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("B"));
    form.Button2Click(form.Button2);
    QCOMPARE(form.ListBox1->count(), 1);
    const QString whole = QString::fromLatin1(lfOnly).replace(QStringLiteral("\xEE\xF7\xEA\xEE\xE2"),
                                                              QStringLiteral("очков"))
                          + QStringLiteral("B - 1 очков за 1 лет");
    QCOMPARE(form.ListBox1->entry(0), whole);

    const QString drawn = drawnEntry(form, 0);
    QCOMPARE(drawn.size(), platform::TListBox::shownLength + 1);
    QCOMPARE(drawn.first(23), QStringLiteral("Ivan - 0 очков Ivan - 1")); // LF is drawn as a blank
    QVERIFY(drawn.endsWith(QStringLiteral("…")));
    QCOMPARE(form.ListBox1->visualRect(form.ListBox1->model()->index(0, 0)).height(), 16);
}

// With the list focused, letters typed together choose the next entry that
// begins with them, letter case aside, as in a list box of the desktop.
void HallTest::typedLettersFindTheNextEntry_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("together"); // within the keyboard input interval
    QTest::addColumn<int>("chosen");
    QTest::newRow("a first letter") << 0 << "п" << true << 1;
    QTest::newRow("a first letter, in the other case") << 0 << "П" << true << 1;
    QTest::newRow("the next entry with it, after the current one") << 0 << "I" << true << 2;
    QTest::newRow("a word, found round the end") << 3 << "iva" << true << 0;
    QTest::newRow("round the end to the first") << 5 << "п" << true << 1;
    QTest::newRow("Cyrillic capitals for small letters") << 0 << "ЯРО" << true << 3;
    QTest::newRow("small Yo for a capital") << 0 << "ёж" << true << 4;
    QTest::newRow("the same letter again steps on") << 0 << "ii" << true << 6;
    QTest::newRow("a word that no entry begins with") << 0 << "ib" << true << 2;
    QTest::newRow("the same letters apart, two searches") << 0 << "ib" << false << 8;
    QTest::newRow("no entry with the letter") << 3 << "щ" << true << 3;
    QTest::newRow("a lone LF, drawn as a blank") << 0 << "mid l" << true << 7;
    QTest::newRow("a name in the code page's signs") << 0 << "№" << true << 5;
}

void HallTest::typedLettersFindTheNextEntry()
{
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(bool, together);
    QFETCH(int, chosen);
    fixture::RunFolder run;
    {
        QFile f(run.path(QStringLiteral("rez.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(halloffame::toCp1251(QStringLiteral("Ivan - 10 очков за 1 лет\r\nПётр\r\nivan the second\r"
                                                    "Ярослав\r\nЁжик\r\n№1 Борис\r\nIgor\r\nmid\nline\r\n")));
    }
    TForm1 form(120);
    fixture::showStartScreen(form);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("B"));
    QTest::mouseClick(form.Button2, Qt::LeftButton); // entry 8
    platform::TListBox* list = form.ListBox1;
    QCOMPARE(list->count(), 9);
    list->setFocus();
    list->setCurrentRow(from);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(together ? 3600000 : 1);
    for (const QChar letter : typed) {
        fixture::typeText(letter);
        if (!together)
            QTest::qWait(10); // past the interval of 1 ms
    }
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(list->currentRow(), chosen);
    QVERIFY(list->selectionModel()->isRowSelected(chosen));
}

// Whatever is in the file's way, the player is told and the list stays hidden;
// nothing that is no file holds the window up.
void HallTest::failureShowsTheErrorBox_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("text");
    QTest::newRow("a folder") << "folder"
                              << "File access denied.";
    QTest::newRow("a named pipe") << "pipe"
                                  << "File access denied.";
    QTest::newRow("a link to /dev/zero") << "device"
                                         << "File access denied.";
    QTest::newRow("read-only, even to an administrator") << "read-only"
                                                         << "File access denied.";
    QTest::newRow("a link into a missing folder") << "dangling link"
                                                  << "Invalid filename.";
    QTest::newRow("a link that leads nowhere") << "link to nothing"
                                               << "File access denied.";
}

void HallTest::failureShowsTheErrorBox()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, text);
    fixture::RunFolder run;
    const QString rez = run.path(QStringLiteral("rez.txt"));
    if (obstacle == u"folder") {
        QVERIFY(QDir(run.path()).mkdir(QStringLiteral("rez.txt")));
    } else if (obstacle == u"pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(rez).constData(), 0666) == 0);
    } else if (obstacle == u"device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), rez));
    } else if (obstacle == u"read-only") {
        QFile f(rez);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (obstacle == u"link to nothing") {
        QVERIFY(QFile::link(run.path(QStringLiteral("elsewhere.txt")), rez));
    } else {
        QVERIFY(QFile::link(run.path(QStringLiteral("gone/rez.txt")), rez));
    }
    TForm1 form(120);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    platform::ScriptedDialogs dialogs;
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown()[0].kind, platform::BoxKind::Error);
    QCOMPARE(dialogs.shown()[0].text, text);
    QVERIFY(!form.ListBox1->isVisibleTo(&form));
    QVERIFY(form.Button2->isVisibleTo(&form)); // the player may try again
    if (obstacle == u"read-only")
        QCOMPARE(fileBytes(rez), QByteArray("old\r\n"));
    QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("elsewhere.txt")))); // no link is followed to create a file
}

void HallTest::wholeReign()
{
    fixture::RunFolder run;
    fixture::FixedClock clock(36007012); // the year's event is the inheritance
    TForm1 form(120);
    fixture::showStartScreen(form);
    fixture::startReign(form, QStringLiteral("1"));
    QTest::mouseClick(form.Button10, Qt::LeftButton);
    {
        platform::ScriptedDialogs dialogs;
        dialogs.answer(ModalResult::Ok);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.pending(), 0);
    }
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QVERIFY(form.BitBtn3->isVisible());
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    QTest::keyClicks(form.Edit2, QStringLiteral("Korol"));
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    const QString expected = QStringLiteral("Korol - ") + QString::number(form.ochki)
                             + QStringLiteral(" очков за 1 лет");
    QCOMPARE(form.ListBox1->entries(), QStringList{expected});
    QCOMPARE(fileBytes(run.path(QStringLiteral("rez.txt"))), QByteArray("Korol - ") + QByteArray::number(form.ochki)
                                                                 + " \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 1 \xEB\xE5\xF2\r\n");
}

namespace {

// The address space the process has taken, in bytes.
rlim_t addressSpace()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            return rlim_t(std::stoull(line.substr(7))) * 1024;
    }
    return 0;
}

// The child of linesThatFitAreListedUnderAnAddressLimit: records into a file
// of `mib` MiB of lone CRs ("cr") or of numbered lines ("numbered": "line 0",
// "line 1", … each ended by CR LF) with `headroom` MiB of address space left,
// through the real window and error box, then once more with the limit
// lifted. Prints what each box said, the entries listed under the limit and
// whether they are the file's first lines, and the entries listed at the end
// against the lines the file has then.
int recordUnderAddressLimit(const QByteArray& kind, qint64 mib, rlim_t headroom)
{
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    fixture::RunFolder run;
    const qint64 size = mib << 20;
    qint64 lines = 0;
    {
        QFile f(run.path(QStringLiteral("rez.txt")));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        QByteArray block;
        for (qint64 written = 0; written < size; written += block.size()) {
            block.clear();
            for (; block.size() < 65536 && written + block.size() < size; ++lines)
                block += kind == "cr" ? QByteArray("\r") : "line " + QByteArray::number(lines) + "\r\n";
            if (f.write(block) != block.size())
                return 2;
        }
    }
    TForm1 form(120);
    fixture::showStartScreen(form);
    finalScreen(form, 1, 1);
    form.BitBtn3Click(form.BitBtn3);
    form.Edit2->setText(QStringLiteral("B"));

    // Each box, once on screen: the window behind it and the box painted, its text told, "OK" pressed.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        form.repaint();
        box->grab();
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                std::printf("box: %s\n", qPrintable(label->text()));
        QTest::keyClick(box, Qt::Key_Return);
    });
    boxes.start(10);

    // The final screen has been painted before the player records, as it always is.
    form.repaint();
    // Qt's painter blits a large picture in parts on threads of the pool,
    // each thread started needing its stack's address space: under the limit
    // the paint would wait for threads that cannot start. One thread does.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    const rlimit before = limit;
    limit.rlim_cur = addressSpace() + (headroom << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.repaint();
    ::setrlimit(RLIMIT_AS, &before);
    const int listed = form.ListBox1->count();
    bool inOrder = true;
    for (int i = 0; i < listed && inOrder; ++i)
        inOrder = form.ListBox1->entry(i) == (kind == "cr" ? QString() : QStringLiteral("line %1").arg(i));
    std::printf("listed under the limit: %d%s\n", listed, inOrder ? ", the file's first lines" : "");
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.repaint();
    std::printf("listed: %d of %lld\n", form.ListBox1->count(), static_cast<long long>(lines + 2));
    return 0;
}

} // namespace

// Little memory to spare, too little for the lines' places or for the file
// itself: the list shows the whole lines that fit, then refuses the rest
// with its box, which is painted over the painted window, and the game goes
// on to list them all once there is room.
void HallTest::linesThatFitAreListedUnderAnAddressLimit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mib");
    QTest::addColumn<int>("headroom");
    // The list's entries need 8 bytes a line: ten million empty lines take 80 MiB.
    QTest::newRow("10 MiB of lone CRs, 40 MiB to spare") << "cr" << 10 << 40;
    QTest::newRow("a file of 64 MiB, 40 MiB to spare") << "numbered" << 64 << 40;
}

void HallTest::linesThatFitAreListedUnderAnAddressLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer ends the process on a failed allocation instead of throwing");
#endif
    QFETCH(QString, kind);
    QFETCH(int, mib);
    QFETCH(int, headroom);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--under-address-limit"), kind, QString::number(mib), QString::number(headroom)});
    QVERIFY(child.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QRegularExpressionMatch told = QRegularExpression(
                                             QStringLiteral("^box: Unable to insert a line.\n"
                                                            "listed under the limit: (\\d+), the file's first lines\n"
                                                            "listed: (\\d+) of (\\d+)\n$"))
                                             .match(said);
    QVERIFY2(told.hasMatch(), qPrintable(said));
    qInfo("%s", qPrintable(said.trimmed().replace(u'\n', QStringLiteral("; "))));
    QVERIFY(told.captured(1).toLongLong() > 0);
    QVERIFY(told.captured(1).toLongLong() < told.captured(3).toLongLong());
    QCOMPARE(told.captured(2), told.captured(3));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 5 && QByteArrayView(argv[1]) == "--under-address-limit")
        return recordUnderAddressLimit(argv[2], std::atoll(argv[3]), rlim_t(std::atoll(argv[4])));
    HallTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hall.moc"
