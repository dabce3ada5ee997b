// SPDX-License-Identifier: GPL-3.0-or-later
// Files that must be ordinary files: pipes, devices and folders are refused at
// once, without waiting, and a file larger than asked for is not read whole.

#include "platform/filedescriptor.h"
#include "platform/regularfile.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opens_data();
    void opens();
    void readsWhole();
    void refusesLarger();

private:
    QString at(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

void RegularFileTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QFile file(at("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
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

    const int append = O_RDWR | O_CREAT | O_APPEND;
    QTest::newRow("file") << "plain" << O_RDONLY << 0;
    QTest::newRow("link to a file") << "link" << O_RDONLY << 0;
    QTest::newRow("created") << "new" << append << 0;
    QTest::newRow("missing") << "missing" << O_RDONLY << ENOENT;
    QTest::newRow("pipe, reading") << "pipe" << O_RDONLY << EACCES;
    QTest::newRow("pipe, appending") << "pipe" << append << EACCES;
    QTest::newRow("pipe, writing with no reader") << "pipe" << O_WRONLY << EACCES;
    QTest::newRow("folder, reading") << "folder" << O_RDONLY << EACCES;
    QTest::newRow("link to /dev/zero") << "zero" << O_RDONLY << EACCES;
}

void RegularFileTest::opens()
{
    QFETCH(QString, name);
    QFETCH(int, flags);
    QFETCH(int, error);

    errno = 0;
    const platform::FileDescriptor file = platform::openRegularFile(dir_.filePath(name), flags);
    QCOMPARE(file.isOpen(), error == 0);
    if (error != 0)
        QCOMPARE(errno, error);
}

void RegularFileTest::readsWhole()
{
    QCOMPARE(platform::readRegularFile(at("plain"), 12), std::optional<QByteArray>("twelve bytes"));
    errno = 0;
    QCOMPARE(platform::readRegularFile(at("zero"), 1 << 20), std::nullopt);
    QCOMPARE(errno, EACCES);
}

void RegularFileTest::refusesLarger()
{
    errno = 0;
    QCOMPARE(platform::readRegularFile(at("plain"), 11), std::nullopt);
    QCOMPARE(errno, EFBIG);
}

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regularfile.moc"
