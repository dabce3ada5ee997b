// SPDX-License-Identifier: GPL-3.0-or-later
// The results file on real files: the bytes each recording leaves, how other
// programs' lines are read back, that a failed step leaves the file as it was,
// and that odd things put in the file's place never hold the game up.

#include "halloffame/cp1251.h"
#include "halloffame/linesearch.h"
#include "halloffame/resultsfile.h"
#include "halloffame/resultstext.h"
#include "system/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <iconv.h>
#include <memory>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using halloffame::appendRecord;
using halloffame::readRecords;
using halloffame::recordLine;

namespace {

// " - 12345 очков за 10 лет" and CR LF in Windows-1251.
const QByteArray tailOf12345In10 = QByteArray(" - 12345 ") + QByteArray::fromHex("EEF7EAEEE2") + " "
                                   + QByteArray::fromHex("E7E0") + " 10 " + QByteArray::fromHex("EBE5F2") + "\r\n";

// Joined to other text with + and not written inside a longer literal, because a hex escape takes
// in the hex digits that follow it: "\x1Ab" would be one character too large for a byte, not byte
// 26 and a b.
const QByteArray eot("\x1A");

// How much of `old` a recording keeps: up to a byte 26 in its last 128 bytes.
qsizetype keptOf(const QByteArray& old)
{
    // A file shorter than the window is looked at from its start. keptOfTail counts from where the
    // tail begins, so the offset is added back to give a length in the whole file: "earlier", CR
    // LF, byte 26 and "junk" are 14 bytes, of which 9 are kept.
    const qsizetype tail = std::max<qsizetype>(0, old.size() - halloffame::cutWindow);
    return tail + halloffame::keptOfTail(QByteArrayView(old).sliced(tail));
}

// The checks in here return from this helper and not from the test that called it, which is marked
// as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly by itself empties an existing file, so a loop that writes the same path again
    // starts from exactly these bytes.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which would give an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Gathers the lines as text. The result of readRecords is dropped, so a missing file and an empty
// one both give an empty list here; an exception from the reading passes through to the caller.
QStringList linesOf(const QString& path)
{
    QStringList lines;
    readRecords(path, [&](const halloffame::ResultsLines& read) {
        for (qsizetype i = 0; i < read.count(); ++i)
            lines << halloffame::fromCp1251(read.line(i));
    });
    return lines;
}

// Everything under `root`: each entry's kind and its bytes or link target.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    // Keyed by relative path, so two snapshots compare equal whatever order the folder is listed
    // in.
    QMap<QString, QByteArray> entries;
    // Without QDir::System, named pipes and links that lead nowhere would be left out, and a
    // change to them would go unnoticed. Links are listed but not followed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(root).relativeFilePath(info.filePath());
        struct stat st {};
        // Pipes are sorted out first, since opening one to read its bytes would wait for a writer.
        // lstat looks at the entry itself, not at what a link leads to.
        if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
            entries[name] = "pipe";
        else if (info.isSymLink())
            entries[name] = "link " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[name] = "folder";
        else
            entries[name] = "file " + contentsOf(info.filePath());
    }
    return entries;
}

// Meant for comparing a count before a step with one after it. The listing may count the
// descriptor it is itself using, which falls out of such a comparison.
qsizetype openFileCount()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

// The message of the EInOutError that `step` throws, or "no error".
template <typename Step>
QString failureOf(Step step)
{
    // Other kinds of exception are not caught and go on to the test, so an error of the wrong type
    // cannot pass for the expected message.
    try {
        step();
    } catch (const platform::EInOutError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// Holds an exclusive lock on a file, as another recorder would.
class ForeignLock {
public:
    // Opens the file anew, because a flock lock belongs to the open file and not to the process:
    // this one therefore stands in the way of a recording made by the same program. Without
    // O_CREAT a missing file stays missing and locked() is false.
    explicit ForeignLock(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        // LOCK_NB makes a lock held elsewhere show as false at once, where a plain LOCK_EX would
        // wait for it.
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the one descriptor of this open file also gives up the lock.
    ~ForeignLock() { ::close(fd_); }
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_;
};

// Runs as an ordinary user while it lives, since permission bits do not stop root.
class Unprivileged {
public:
    // Changes the effective user alone, so that the process keeps the right to become root again
    // in the destructor. For a user who is not root the first test fails, nothing is switched and
    // nothing has to be undone.
    Unprivileged() : active_(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~Unprivileged()
    {
        if (active_)
            QVERIFY(::seteuid(0) == 0);
    }
    // Asks for the present user and not for active_, so it is also true when the tests were
    // started by an ordinary user and no switch was needed.
    bool ordinaryUser() const { return ::geteuid() != 0; }

private:
    bool active_;
};

// Lets no file grow past the given size while it lives, the signal ignored as
// the game ignores it from its start, so that a write then fails with EFBIG.
// That the real program meets the limit so is played in tests/e2e/play-faults.sh.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t size)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // The default action of SIGXFSZ ends the process, so it is set aside before the limit is
        // lowered.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        // The soft limit alone is lowered. With the hard limit left as it was, the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = size;
        active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undone in reverse order: the limit goes back up before the signal regains its old handling,
    // so no write in between can end the process.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    bool active() const { return active_; }

private:
    rlimit before_{};
    void (*signal_)(int);
    bool active_;
};

// A disk of one page, mounted while it lives; only an administrator can mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        // The folder must exist before something can be mounted on it. If either step fails,
        // mounted() is false and the destructor leaves the folder alone.
        mounted_ = QDir().mkpath(folder)
                   && ::mount("tavelira-test", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4096") == 0;
    }
    ~SmallDisk()
    {
        // MNT_DETACH takes the disk out of the folder tree even if a file on it is still open, so
        // that the temporary folder around it can be removed.
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Has to agree with the size in the mount options above, since fullDiskLeavesTheFile works out
    // from it how much to fill.
    static constexpr qsizetype size = 4096;

private:
    QByteArray folder_;
    bool mounted_;
};

// Works in a folder that is gone, as when it is deleted while the game runs.
class DeletedWorkingFolder {
public:
    explicit DeletedWorkingFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        // The order matters: the folder is made, entered and then removed while it is the working
        // folder. From then on a relative name has no folder to be looked up in.
        active_ = QDir().mkpath(folder) && QDir::setCurrent(folder) && QDir().rmdir(folder);
    }
    // Goes back, so that later tests do not run in the folder that is gone.
    ~DeletedWorkingFolder() { QDir::setCurrent(previous_); }
    bool active() const { return active_; }

private:
    QString previous_;
    bool active_;
};

// The messages of the results file's logging category, while it lives.
class HallOfFameLog {
public:
    // One object at a time: the list is shared by all of them, and a new one empties it.
    HallOfFameLog()
    {
        messages().clear();
        // A message handler is a plain function pointer, so the lambda can capture nothing and
        // reaches the list through a static function. While it is installed, messages of other
        // categories are dropped, not printed.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QByteArrayView(context.category) == "tavelira.halloffame")
                messages() << text;
        });
    }
    ~HallOfFameLog() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        static QStringList said;
        return said;
    }

private:
    QtMessageHandler previous_;
};

// What the system's own converter makes of one Windows-1251 byte, or nothing.
QString systemReadingOf(char byte)
{
    // Naming the byte order keeps iconv from putting a byte order mark in front, which would land
    // in out[0] in place of the character.
    const iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    char16_t out[2] = {};
    char* in = &byte;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // A byte that the code page leaves undefined makes iconv return size_t(-1), and the caller
    // gets an empty string. Byte 0 gives a string of one NUL character, which is not empty and so
    // counts as converted.
    const bool converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1);
    iconv_close(cd);
    return converted ? QString(QChar(out[0])) : QString();
}

// What failedRecordingChangesNothing puts in the way of a recording. Some values bear the name of
// the class that makes the obstacle, so inside the enum's scope and outside it the same word means
// different things.
enum class Obstacle {
    Folder,
    FileSizeLimit,
    UnderAFile,
    MissingFolder,
    LinkIntoMissingFolder,
    DeletedWorkingFolder,
    ForeignLock,
    ReadOnly,
    ReadOnlyToRoot,
    Pipe,
    Device,
    LinkLeadingNowhere
};

} // namespace

// Has to stand outside the namespace, and makes Obstacle known to Qt's type system for the data
// columns and QFETCH.
Q_DECLARE_METATYPE(Obstacle)

class ResultsFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name = QStringLiteral("rez.txt")) const { return dir_->filePath(name); }

private slots:
    // Qt Test calls this before each test function and each of its data rows, so every run has an
    // empty folder. Assigning the new one deletes the previous folder with what is in it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void recordLineIsTheNameScoreAndYears_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty name") << QString() << 12345 << 10 << u"Неизвестный - 12345 очков за 10 лет"_s;
        // An empty name is replaced, but one made of blanks is not: its three blanks and the one
        // before the dash make four.
        QTest::newRow("three blanks kept") << u"   "_s << 7 << 3 << u"    - 7 очков за 3 лет"_s;
        QTest::newRow("negative score") << u"Иван"_s << -500 << 20 << u"Иван - -500 очков за 20 лет"_s;
        QTest::newRow("extreme numbers") << u"x"_s << INT_MIN << INT_MAX
                                         << u"x - -2147483648 очков за 2147483647 лет"_s;
        // CR, LF and byte 26 each become one blank, not one for the whole run. The line break
        // therefore leaves two blanks, and the blank for byte 26 stands next to the one before the
        // dash.
        QTest::newRow("pasted line break and byte 26")
            << u"Ив\r\nан\x1A"_s << 1 << 2 << u"Ив  ан  - 1 очков за 2 лет"_s;
        QTest::newRow("NUL mended, tab and DEL as typed")
            << QString(u"a\tb"_s + QChar(0) + u"c\x7F"_s) << 1 << 2 << u"a\tb c\x7F - 1 очков за 2 лет"_s;
        QTest::newRow("lone CR, lone LF") << u"a\rb\nc"_s << 1 << 2 << u"a b c - 1 очков за 2 лет"_s;
        QTest::newRow("other control characters as typed")
            << u"\x01\x08\x0B\x0C\x1B\x1F"_s << 1 << 2 << u"\x01\x08\x0B\x0C\x1B\x1F - 1 очков за 2 лет"_s;
        // Chained arg() calls would take the name's own %1 and %2 for places to fill in; the marks
        // have to come out as they were typed.
        QTest::newRow("percent signs verbatim") << u"%1 %2"_s << 5 << 6 << u"%1 %2 - 5 очков за 6 лет"_s;
    }
    void recordLineIsTheNameScoreAndYears()
    {
        QFETCH(QString, name);
        QFETCH(int, score);
        QFETCH(int, years);
        QFETCH(QString, line);
        QCOMPARE(recordLine(name, score, years), line);
    }

    // The first recording creates the file with exactly one Windows-1251 line.
    void firstRecordingWritesTheNameInWindows1251_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("nameBytes");
        QTest::newRow("unnamed") << QString() << QByteArray::fromHex("CDE5E8E7E2E5F1F2EDFBE9");
        QTest::newRow("Cyrillic") << u"Иван"_s << QByteArray::fromHex("C8E2E0ED");
        QTest::newRow("a pasted Tab") << u"a\tb"_s << QByteArray("a\tb");
        QTest::newRow("Yo and the signs of the code page")
            << u"Ёжик №1 €"_s << QByteArray::fromHex("A8E6E8EA20B9312088");
        QTest::newRow("Greek letter") << u"Ωmega"_s << QByteArray("?mega");
        QTest::newRow("Japanese") << u"日本"_s << QByteArray("??");
        // The two halves of a surrogate pair stand for one character and give one question mark,
        // not two.
        QTest::newRow("emoji, a surrogate pair") << u"a😀b"_s << QByteArray("a?b");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800) + u"z"_s) << QByteArray("?z");
        QTest::newRow("pasted line break and byte 26") << u"a\r\nb\x1A"_s << QByteArray("a  b ");
    }
    void firstRecordingWritesTheNameInWindows1251()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, nameBytes);
        appendRecord(path(), recordLine(name, 12345, 10));
        QCOMPARE(contentsOf(path()), nameBytes + tailOf12345In10);
        QCOMPARE(linesOf(path()).size(), 1);
    }

    // Equal lines are not merged: the second recording adds its bytes after the first and leaves
    // those untouched.
    void twoRecordingsGiveTwoIdenticalLines()
    {
        const QString line = recordLine(u"Пётр"_s, 12345, 10);
        appendRecord(path(), line);
        appendRecord(path(), line);
        const QByteArray once = QByteArray::fromHex("CFB8F2F0") + tailOf12345In10;
        QCOMPARE(contentsOf(path()), once + once);
        QCOMPARE(linesOf(path()), QStringList({line, line}));
    }

    // A link to a results file elsewhere is recorded through, as to the file itself.
    void linkToAFileIsAppendedTo()
    {
        writeFile(path(u"elsewhere.txt"_s), "a\r\n");
        QVERIFY(QFile::link(path(u"elsewhere.txt"_s), path()));
        appendRecord(path(), u"b"_s);
        QCOMPARE(contentsOf(path(u"elsewhere.txt"_s)), QByteArray("a\r\nb\r\n"));
        // The link must still be a link. Writing a new file and renaming it over rez.txt would
        // have replaced it.
        QVERIFY(QFileInfo(path()).isSymLink());
    }

    // However little room is left, at every byte of the new line, a recording
    // that does not fit leaves the file exactly as it was, a byte 26 and what
    // follows it included, and the next recording starts a line of its own.
    void writeThatDoesNotFitLeavesTheFile_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::newRow("ordinary lines") << QByteArray("earlier\r\n");
        QTest::newRow("a last line without an end") << QByteArray("earlier");
        QTest::newRow("a byte 26 and junk after it") << QByteArray("earlier\r\n" + eot + "junk");
        QTest::newRow("empty") << QByteArray();
    }
    void writeThatDoesNotFitLeavesTheFile()
    {
        QFETCH(QByteArray, old);
        const QString line = recordLine(u"Полный"_s, 12345, 10);
        const qsizetype kept = keptOf(old);
        // The 2 is for the CR LF that appendRecord puts after the line. Here that makes 30 + 2 =
        // 32 bytes.
        const qsizetype lineSize = halloffame::toCp1251(line).size() + 2;
        // Room for all of the old file, then for each byte of the line but the last.
        for (qsizetype room = std::max(old.size(), kept); room < kept + lineSize; ++room) {
            writeFile(path(), old);
            QString failure;
            {
                // Set after the old file is written and lifted at the end of this block, before
                // the comparisons, because the limit holds for every file the process writes, a
                // test log too.
                FileSizeLimit limit{rlim_t(room)};
                QVERIFY(limit.active());
                failure = failureOf([&] { appendRecord(path(), line); });
            }
            // On Linux 27 is EFBIG, the error of a write past the size limit.
            QCOMPARE(failure, u"I/O error 27"_s);
            QCOMPARE(contentsOf(path()), old);
        }
        appendRecord(path(), u"next"_s);
        // Starting from byte 26, the old end is dropped, so "junk" is gone once a recording
        // succeeds. A last line without an end is continued: "earlier" becomes "earliernext".
        QCOMPARE(contentsOf(path()), old.first(kept) + "next\r\n");
    }

    // The same on a disk that is full, ending the old file at each byte of the
    // line's way: the box tells of the full disk and the file stays as it was.
    void fullDiskLeavesTheFile()
    {
        SmallDisk disk(path(u"disk"_s));
        if (!disk.mounted())
            QSKIP("mounting a small disk needs an administrator");
        const QString rez = path(u"disk/rez.txt"_s);
        const QString line = recordLine(u"Полный"_s, 12345, 10);
        const qsizetype lineSize = halloffame::toCp1251(line).size() + 2;
        for (qsizetype free = 0; free < lineSize; ++free) {
            // Fills the page up to the last `free` bytes: 4094 letters and CR LF leave none, 4063
            // letters and CR LF leave 31, one fewer than the line needs. The line thus has to run
            // into a second page, which the disk does not have.
            const QByteArray old = QByteArray(SmallDisk::size - free - 2, 'x') + "\r\n";
            writeFile(rez, old);
            // On Linux 28 is ENOSPC, no space left on the device.
            QCOMPARE(failureOf([&] { appendRecord(rez, line); }), u"I/O error 28"_s);
            QCOMPARE(contentsOf(rez), old);
        }
        // Truncating the full file frees the room, and a recording on the same disk then goes
        // through after all those failures.
        writeFile(rez, "earlier\r\n");
        appendRecord(rez, u"Второй"_s);
        QCOMPARE(linesOf(rez), (QStringList{u"earlier"_s, u"Второй"_s}));
    }

    void theLockIsGoneAfterRecording()
    {
        appendRecord(path(), u"a"_s);
        // The lock is asked for without waiting, so it is granted only if the recording has given
        // up its own. The temporary object lets go of it again at the end of the statement.
        QVERIFY(ForeignLock(path()).locked());
    }

    void readsLinesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList({"a", "b"});
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList({"a", "b"});
        // A line ends at a CR, with one LF taken along if it follows directly. An LF anywhere else
        // is part of the line.
        QTest::newRow("lone LF stays in the line") << QByteArray("a\nb\nc\r\n") << QStringList({"a\nb\nc"});
        QTest::newRow("another program's mix")
            << QByteArray("one\r\ntwo\rthree\nfour\r\nlast") << QStringList({"one", "two", "three\nfour", "last"});
        QTest::newRow("only one LF after a CR") << QByteArray("a\r\n\nb") << QStringList({"a", "\nb"});
        // Three ends, CR LF, CR and CR LF, with nothing before any of them, give three empty
        // lines.
        QTest::newRow("empty lines") << QByteArray("\r\n\r\r\n") << QStringList({"", "", ""});
        // The letter b has no CR after it but is still listed, as byte 26 ends the text and with
        // it the line. What follows is not read, line ends included.
        QTest::newRow("byte 26 ends the text") << QByteArray("a\r\nb" + eot + "c\r\nd\r\n") << QStringList({"a", "b"});
        QTest::newRow("byte 26 at a line start") << QByteArray("a\r\n" + eot + "b") << QStringList({"a"});
        QTest::newRow("byte 26 first") << QByteArray(eot + "a\r\n") << QStringList();
        QTest::newRow("Windows-1251") << QByteArray::fromHex("C8E2E0ED0D0AA8B8") << QStringList({"Иван", "Ёё"});
        QTest::newRow("undefined byte 0x98") << QByteArray::fromHex("619862") << QStringList({u"a\uFFFDb"_s});
        QTest::newRow("long line read whole")
            << QByteArray(100000, 'x') + "\r\nend" << QStringList({QString(100000, u'x'), "end"});
        // The 65535 letters make the CR the last byte of the first 64 KiB and the LF the first
        // byte of the next. If the two were not seen as a pair, the last line would begin with the
        // LF.
        QTest::newRow("CR LF across a 64 KiB block")
            << QByteArray(65535, 'x') + "\r\ny" << QStringList({QString(65535, u'x'), "y"});
        // Here the first 64 KiB hold letters alone, and byte 26 is the first byte after them.
        QTest::newRow("byte 26 after a 64 KiB block")
            << QByteArray(65536, 'x') + eot + "y" << QStringList({QString(65536, u'x')});
    }
    void readsLinesAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        writeFile(path(), bytes);
        QCOMPARE(linesOf(path()), lines);
    }

    // A reading that fails part way lists the lines it has read to their end.
    void readingCutShortKeepsTheEndedLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << QByteArray() << QStringList();
        QTest::newRow("a line begun") << QByteArray("a") << QStringList();
        QTest::newRow("a line begun after one ended") << QByteArray("a\r\nb\nc") << QStringList({"a"});
        QTest::newRow("ended by its CR, the LF unread") << QByteArray("a\r\nb\r") << QStringList({"a", "b"});
        // Byte 26 shows that the text was over, so b is whole although no CR follows it. In the
        // rows above, a begun line might have gone on and is left out.
        QTest::newRow("the text ended by a byte 26") << QByteArray("a\r\nb" + eot) << QStringList({"a", "b"});
    }
    void readingCutShortKeepsTheEndedLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // The false says that the bytes are not the whole file. Building the object directly
        // allows a cut at a chosen byte, without a file that fails to be read there.
        const halloffame::ResultsLines read(bytes, false);
        QStringList got;
        for (qsizetype i = 0; i < read.count(); ++i)
            got << halloffame::fromCp1251(read.line(i));
        QCOMPARE(got, lines);
    }

    // The hall's type-to-find over the bytes: a line's start is after a CR or
    // the LF it takes along, the letters within the line, case aside.
    void findsTheLineThatBeginsSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // -1: to the last line
        QTest::addColumn<int>("line");
        const QByteArray three = "a1\r\na2\r\na3";
        QTest::newRow("the first line") << three << u"A"_s << 0 << -1 << 0;
        QTest::newRow("from a later line") << three << u"a"_s << 1 << -1 << 1;
        QTest::newRow("not at the end line") << three << u"a3"_s << 0 << 2 << -1;
        QTest::newRow("an empty range") << three << u"a"_s << 2 << 2 << -1;
        QTest::newRow("after a lone CR") << QByteArray("x\ry") << u"y"_s << 0 << -1 << 1;
        QTest::newRow("not within a line") << QByteArray("xab\r\nab") << u"ab"_s << 0 << -1 << 1;
        QTest::newRow("not across a line end") << QByteArray("ab\r\nabc") << u"abc"_s << 0 << -1 << 1;
        QTest::newRow("an LF after CR LF starts the line") << QByteArray("a\r\n\nb\r\nb") << u"b"_s << 0 << -1 << 2;
        QTest::newRow("a lone LF found as a blank") << QByteArray("a\r\nb\nc") << u"b c"_s << 0 << -1 << 1;
        QTest::newRow("past a lane of 16 bytes")
            << QByteArray(40, 'y') + "\r\n" + QByteArray(17, 'y') + "\rz" << u"z"_s << 0 << -1 << 2;
        // The 13 letters and CR LF take 15 bytes, so the word starts on the last byte of the first
        // 16 and has to be compared across the boundary.
        QTest::newRow("a word over two lanes")
            << QByteArray(13, 'y') + "\r\nzzzzzzzzzzzzzzzzzzw\r" << u"zzzzzzzzzzzzzzzzzzw"_s << 0 << -1 << 1;
        QTest::newRow("nothing past a byte 26") << QByteArray("a\r\nb" + eot + "\r\nbc") << u"bc"_s << 0 << -1 << -1;
        QTest::newRow("Windows-1251 in either case")
            << halloffame::toCp1251(u"Ёлка\r\nёж\r\nяр"_s) << u"ЁЖ"_s << 0 << -1 << 1;
        QTest::newRow("small letters for capitals") << halloffame::toCp1251(u"ЯР\r\n"_s) << u"яр"_s << 0 << -1 << 0;
        // Recording turns this letter into a question mark, but a search must not: otherwise it
        // would match names that really begin with one.
        QTest::newRow("a letter the code page lacks") << QByteArray("?mega") << u"Ωmega"_s << 0 << -1 << -1;
        QTest::newRow("no letters") << three << QString() << 0 << -1 << -1;
    }
    void findsTheLineThatBeginsSo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, prefix);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, line);
        const halloffame::ResultsLines lines(bytes, true);
        // The -1 in the table is replaced by the count of lines, which is known only after the
        // bytes have been split.
        QCOMPARE(halloffame::findLineStart(lines, prefix, from, to < 0 ? lines.count() : to), line);
    }

    // Appending cuts at the first byte 26 among the last 128 bytes; one earlier stays.
    void recordingAfterByte26_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("lines");
        const QByteArray rec = "rec" + tailOf12345In10;
        const QString recLine = recordLine(u"rec"_s, 12345, 10);
        QTest::newRow("at the end") << QByteArray("a\r\n" + eot) << "a\r\n" + rec << QStringList({"a", recLine});
        // Of two bytes 26 in the window the first counts, so both pieces of junk go.
        QTest::newRow("junk after it") << QByteArray("a\r\n" + eot + "junk" + eot + "more") << "a\r\n" + rec
                                       << QStringList({"a", recLine});
        // With its 127 letters byte 26 lies exactly 128 bytes from the end and is still found.
        // Nothing comes before it, so the new line is all that remains.
        QTest::newRow("first of the last 128 bytes")
            << QByteArray(eot + QByteArray(127, 'b')) << rec << QStringList({recLine});
        // One letter more puts byte 26 at 129 bytes from the end, outside the window. It stays,
        // the record is written after it, and since reading stops at byte 26, the record is in the
        // file but not in the list.
        const QByteArray early = "a\r\n" + eot + QByteArray(128, 'b');
        QTest::newRow("just before the last 128 bytes") << early << early + rec << QStringList({"a"});
        const QByteArray earlier = "a" + eot + QByteArray(300, 'b') + "\r\n";
        QTest::newRow("far earlier") << earlier << earlier + rec << QStringList({"a"});
        // No line end is added before the record, so it joins the open line and the two are read
        // back as one.
        QTest::newRow("last line without an end is continued")
            << QByteArray("old\r\nopen") << "old\r\nopen" + rec << QStringList({"old", "open" + recLine});
    }
    void recordingAfterByte26()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, lines);
        writeFile(path(), before);
        appendRecord(path(), recordLine(u"rec"_s, 12345, 10));
        QCOMPARE(contentsOf(path()), after);
        QCOMPARE(linesOf(path()), lines);
    }

    // A failed recording writes nothing, changes nothing and keeps no file open.
    void failedRecordingChangesNothing_data()
    {
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QString>("message");
        QTest::newRow("rez.txt is a folder") << Obstacle::Folder << u"File access denied"_s;
        QTest::newRow("file size limit") << Obstacle::FileSizeLimit << u"I/O error 27"_s;
        QTest::newRow("folder is a file") << Obstacle::UnderAFile << u"Invalid filename"_s;
        QTest::newRow("folder missing") << Obstacle::MissingFolder << u"Invalid filename"_s;
        QTest::newRow("link into a missing folder") << Obstacle::LinkIntoMissingFolder << u"Invalid filename"_s;
        QTest::newRow("working folder deleted") << Obstacle::DeletedWorkingFolder << u"Invalid filename"_s;
        // On Linux 11 is EAGAIN: the recording reports the lock at once and does not wait for it.
        QTest::newRow("locked by another recorder") << Obstacle::ForeignLock << u"I/O error 11"_s;
        QTest::newRow("read-only file") << Obstacle::ReadOnly << u"File access denied"_s;
        QTest::newRow("read-only file, to an administrator") << Obstacle::ReadOnlyToRoot << u"File access denied"_s;
        QTest::newRow("named pipe") << Obstacle::Pipe << u"File access denied"_s;
        QTest::newRow("link to a device") << Obstacle::Device << u"File access denied"_s;
        // The recording must not create the link's target either; a new elsewhere.txt would show
        // up in the second snapshot.
        QTest::newRow("link that leads nowhere") << Obstacle::LinkLeadingNowhere << u"File access denied"_s;
    }
    void failedRecordingChangesNothing()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QString, message);
        const QByteArray old = "earlier\r\n";
        QString target = path();
        // Held by pointers that outlive the switch, so each obstacle stays in place during the
        // recording and is undone on every way out, a failed check that returns early included.
        std::unique_ptr<ForeignLock> lock;
        std::unique_ptr<Unprivileged> user;
        std::unique_ptr<FileSizeLimit> sizeLimit;
        std::unique_ptr<DeletedWorkingFolder> gone;
        switch (obstacle) {
        case Obstacle::Folder: QVERIFY(QDir(dir_->path()).mkpath(u"rez.txt/inside"_s)); break;
        case Obstacle::FileSizeLimit:
            writeFile(target, old);
            // The limit is the old file's own 9 bytes, so not one byte can be added.
            sizeLimit = std::make_unique<FileSizeLimit>(old.size());
            QVERIFY(sizeLimit->active());
            break;
        case Obstacle::UnderAFile:
            writeFile(path(u"notes"_s), old);
            target = path(u"notes/rez.txt"_s);
            break;
        case Obstacle::MissingFolder: target = path(u"none/rez.txt"_s); break;
        case Obstacle::LinkIntoMissingFolder: QVERIFY(QFile::link(path(u"none/rez.txt"_s), target)); break;
        case Obstacle::DeletedWorkingFolder:
            gone = std::make_unique<DeletedWorkingFolder>(path(u"work"_s));
            QVERIFY(gone->active());
            // A relative name, the one case where the working folder decides where the file would
            // be.
            target = u"rez.txt"_s;
            break;
        case Obstacle::ForeignLock:
            writeFile(target, old);
            lock = std::make_unique<ForeignLock>(target);
            QVERIFY(lock->locked());
            break;
        case Obstacle::ReadOnly:
            writeFile(target, old);
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // QTemporaryDir makes its folder for the owner alone. Without this the other user
            // could not reach the file at all, and the refusal would come from the folder and not
            // from the file's read-only bits.
            QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0755) == 0);
            user = std::make_unique<Unprivileged>();
            if (!user->ordinaryUser())
                QSKIP("root ignores permission bits and cannot become an ordinary user here");
            break;
        case Obstacle::ReadOnlyToRoot:
            // The same file as in the case before, but without changing the user: root could open
            // it for writing, and the recording must refuse it all the same.
            writeFile(target, old);
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            break;
        case Obstacle::Pipe: QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0666) == 0); break;
        case Obstacle::Device: QVERIFY(QFile::link(u"/dev/zero"_s, target)); break;
        case Obstacle::LinkLeadingNowhere: QVERIFY(QFile::link(path(u"elsewhere.txt"_s), target)); break;
        }
        const auto before = snapshot(dir_->path());
        // Counted with the obstacle in place, as the foreign lock holds a descriptor of its own;
        // it is still held when the count is compared.
        const qsizetype openBefore = openFileCount();

        const QString failure = failureOf([&] { appendRecord(target, u"new"_s); });
        sizeLimit.reset(); // before anything is written to a log file
        QCOMPARE(failure, message);

        QCOMPARE(openFileCount(), openBefore);
        user.reset();
        QCOMPARE(snapshot(dir_->path()), before);
    }

    // Where no file of that name exists, nothing is listed.
    void readingNoFilePlacesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << u"rez.txt"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("inside a file") << u"file/rez.txt"_s;
    }
    void readingNoFilePlacesNothing()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(dir_->path()).mkdir(u"folder"_s));
        writeFile(path(u"file"_s), "a\r\n");
        // Both halves matter: the result is false and the callback is not called, so a caller can
        // tell a missing file from an empty one.
        QVERIFY(!readRecords(path(name), [](const halloffame::ResultsLines&) { QFAIL("placed a line"); }));
    }

    // A pipe with no writer would hold the reading up for good, a device read without end.
    void readingAnOddFileIsRefused_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void readingAnOddFileIsRefused()
    {
        QFETCH(bool, pipe);
        if (pipe)
            QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0666) == 0);
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, path()));
        const qsizetype openBefore = openFileCount();
        QCOMPARE(failureOf([&] { linesOf(path()); }), u"File access denied"_s);
        QCOMPARE(openFileCount(), openBefore);
    }

    // Which step failed and why is said only once a person turns the category on.
    void diagnosticsAreSilentUntilTurnedOn()
    {
        QVERIFY(QDir(dir_->path()).mkdir(u"rez.txt"_s));
        HallOfFameLog log;
        QCOMPARE(failureOf([&] { appendRecord(path(), u"new"_s); }), u"File access denied"_s);
        QCOMPARE(log.messages(), QStringList());

        QLoggingCategory::setFilterRules(u"tavelira.halloffame.info=true"_s);
        const QString said = failureOf([&] { appendRecord(path(), u"new"_s); });
        // The rules go back before anything is checked, since a failed check returns at once and
        // would leave the category on for the tests that follow.
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(said, u"File access denied"_s);
        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages()[0].startsWith(u"opening for appending failed on "_s + path()),
                 qPrintable(log.messages()[0]));
        // EISDIR is what the system answers when a folder is opened for writing. The expected text
        // is taken from the system as well, so the check does not depend on its language.
        QVERIFY2(log.messages()[0].endsWith(qt_error_string(EISDIR)), qPrintable(log.messages()[0]));
    }

    // The hand-written code page against the system's converter, byte by byte, both ways.
    void windows1251AsTheSystemReadsIt()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString expected = systemReadingOf(byte);
            const QString read = halloffame::fromCp1251(QByteArrayView(&byte, 1));
            // Where the system has no reading, the code page has to give U+FFFD. The way back is
            // then not tried, as that character stands for no byte of its own.
            QCOMPARE(read, expected.isEmpty() ? u"\uFFFD"_s : expected);
            if (!expected.isEmpty())
                QCOMPARE(halloffame::toCp1251(read), QByteArray(1, byte));
        }
    }

    void readFailureIsReported()
    {
        // The process's own memory is unmapped at offset 0, so its first read fails with EIO.
        QVERIFY(QFile::link(u"/proc/self/mem"_s, path()));
        const qsizetype openBefore = openFileCount();
        // The link leads to something the system calls a regular file, so it is not turned away
        // like a pipe or a device, and the error comes from the read itself.
        QCOMPARE(failureOf([&] { linesOf(path()); }), u"I/O error 5"_s);
        QCOMPARE(openFileCount(), openBefore);
    }

    // The hall list may refuse the lines; the refusal reaches the caller and the file is closed.
    void refusedLineEndsTheReading()
    {
        writeFile(path(), "one\r\ntwo\r\nthree\r\n");
        const qsizetype openBefore = openFileCount();
        qsizetype handed = 0;
        const auto place = [&](const halloffame::ResultsLines& read) {
            // The callback gets all the lines in one call, so the count is already 3 when it
            // throws.
            handed = read.count();
            throw platform::Exception(u"Unable to insert a line"_s);
        };
        QVERIFY_THROWS_EXCEPTION(platform::Exception, readRecords(path(), place));
        QCOMPARE(handed, 3);
        // The file must have been closed by the time the exception arrives here, with no later
        // call needed to do it.
        QCOMPARE(openFileCount(), openBefore);
    }
};

// Runs the tests with a QCoreApplication and no windows, so no display is needed. The .moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(ResultsFileTest)
#include "tst_resultsfile.moc"
