// SPDX-License-Identifier: GPL-3.0-or-later
// Files that must be ordinary files: pipes, devices and folders are refused at
// once, without waiting, and a file larger than asked for is not read whole;
// each refusal says why.

#include "system/filehandle.h"
#include "system/regularfile.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens and reads a fixed set of paths and compares each outcome with the system error and the
// wording expected. initTestCase builds the set once in a temporary folder: a plain file, a pipe,
// a folder, and links to the plain file and to /dev/zero. Both tables then refer to those entries
// by name, so a new entry must be created there first. The folder is shared by the rows, and a
// file made by one of them stays for the rest.
class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opens_data();
    void opens();
    void reads_data();
    void reads();

private:
    QString at(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

const QString notRegular = QStringLiteral("not a regular file");

void RegularFileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QFile file(at("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Exactly 12 bytes long; the limits of 12 and 11 in reads_data depend on that length.
    file.write("twelve bytes");
    file.close();
    QCOMPARE(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0666), 0);
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    QVERIFY(QFile::link(at("plain"), at("link")));
}

void RegularFileTest::opens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("error"); // 0: opened
    QTest::addColumn<QString>("reason");

    const int append = O_RDWR | O_CREAT | O_APPEND;
    const QString missing = qt_error_string(ENOENT);
    QTest::newRow("file") << "plain" << O_RDONLY << 0 << "";
    QTest::newRow("link to a file") << "link" << O_RDONLY << 0 << "";
    QTest::newRow("created") << "new" << append << 0 << "";
    QTest::newRow("missing") << "missing" << O_RDONLY << ENOENT << missing;
    // A plain read-only open of a pipe waits for a writer, and none comes here, so an open that
    // waited would hang this row.
    QTest::newRow("pipe, reading") << "pipe" << O_RDONLY << EACCES << notRegular;
    QTest::newRow("pipe, appending") << "pipe" << append << EACCES << notRegular;
    // Opened without waiting, a pipe with no reader gives ENXIO from the system; the row expects
    // the same EACCES and wording as the other pipe rows.
    QTest::newRow("pipe, writing with no reader") << "pipe" << O_WRONLY << EACCES << notRegular;
    QTest::newRow("folder, reading") << "folder" << O_RDONLY << EACCES << notRegular;
    // The system itself refuses to open a folder for writing, so its own error and text are
    // expected here instead of the "not a regular file" wording.
    QTest::newRow("folder, appending") << "folder" << append << EISDIR << qt_error_string(EISDIR);
    QTest::newRow("link to /dev/zero") << "zero" << O_RDONLY << EACCES << notRegular;
}

void RegularFileTest::opens()
{
    QFETCH(QString, name);
    QFETCH(int, flags);
    QFETCH(int, error);
    QFETCH(QString, reason);

    const platform::Result<platform::FileHandle> file = platform::openRegularFile(dir_.filePath(name), flags);
    QCOMPARE(file.ok(), error == 0);
    if (file) {
        QVERIFY(file->isOpen());
        return;
    }
    QCOMPARE(file.failure().systemError(), error);
    QCOMPARE(file.failure().reason(), reason);
}

void RegularFileTest::reads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: read

    QTest::newRow("whole") << at("plain") << qint64(12) << QByteArray("twelve bytes") << "";
    QTest::newRow("larger than asked for") << at("plain") << qint64(11) << QByteArray() << "larger than 11 bytes";
    // A file whose size says nothing of what it holds is stopped at the limit.
    QTest::newRow("growing past the limit")
        << QStringLiteral("/proc/self/status") << qint64(64) << QByteArray() << "larger than 64 bytes";
    QTest::newRow("missing") << at("missing") << qint64(1 << 20) << QByteArray() << qt_error_string(ENOENT);
    // /dev/zero has no end, so the reason tells the two refusals apart: it must be the kind of
    // file, not "larger than 1048576 bytes".
    QTest::newRow("link to /dev/zero") << at("zero") << qint64(1 << 20) << QByteArray() << notRegular;
    QTest::newRow("pipe with no writer") << at("pipe") << qint64(1 << 20) << QByteArray() << notRegular;
    QTest::newRow("folder") << at("folder") << qint64(1 << 20) << QByteArray() << notRegular;
}

void RegularFileTest::reads()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const platform::Result<QByteArray> read = platform::readRegularFile(path, maxBytes);
    // A successful read counts as an empty reason, so one comparison covers both outcomes and
    // prints the reason when a read fails unexpectedly.
    QCOMPARE(read ? QString() : read.failure().reason(), reason);
    if (read)
        QCOMPARE(*read, bytes);
}

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regularfile.moc"
