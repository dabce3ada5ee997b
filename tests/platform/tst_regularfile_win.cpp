// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: files that must be ordinary files. A named pipe, a device and a
// folder are refused at once, without waiting; a plain file is read whole.

#include "system/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <windows.h>

// Reads paths of different kinds through readRegularFile and checks the error code and the reason
// of each refusal, then the size limit on a plain file. The refused rows carry only a keyword, and
// refused() makes the matching object just before reading. The null device and the pipe have names
// of their own outside the temporary folder.
class RegularFileWinTest : public QObject {
    Q_OBJECT
private slots:
    void refused_data();
    void refused();
    void readsWholeOrNotAtAll();

private:
    QTemporaryDir dir_;
};

void RegularFileWinTest::refused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    const QString notRegular = QStringLiteral("not a regular file");
    QTest::newRow("a folder") << "folder" << int(ERROR_ACCESS_DENIED) << notRegular;
    QTest::newRow("the null device") << "device" << int(ERROR_ACCESS_DENIED) << notRegular;
    QTest::newRow("a named pipe nobody writes to") << "pipe" << int(ERROR_ACCESS_DENIED) << notRegular;
    QTest::newRow("a missing file") << "missing" << int(ERROR_FILE_NOT_FOUND) << qt_error_string(ERROR_FILE_NOT_FOUND);
}

void RegularFileWinTest::refused()
{
    QFETCH(QString, what);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QString path = QDir::toNativeSeparators(dir_.filePath(what));
    // Stays at this value for the rows without a pipe, which the last lines use to decide whether
    // there is a handle to close.
    HANDLE pipe = INVALID_HANDLE_VALUE;
    if (what == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (what == u"device") {
        path = QStringLiteral("NUL");
    } else if (what == u"pipe") {
        // The process id keeps two runs at the same time from asking for the same pipe name.
        path = QStringLiteral("\\\\.\\pipe\\tavelira-test-%1").arg(::GetCurrentProcessId());
        // The server end only writes and nothing is ever written, so a client that read from it
        // would wait. The handle has to stay open across the read, because the pipe's name goes
        // away with its last handle.
        pipe = ::CreateNamedPipeW(reinterpret_cast<LPCWSTR>(path.utf16()), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0,
                                  0, 0, nullptr);
        QVERIFY(pipe != INVALID_HANDLE_VALUE);
    }
    const platform::Result<QByteArray> read = platform::readRegularFile(path, 1 << 20);
    QVERIFY(!read);
    QCOMPARE(read.failure().systemError(), error);
    QCOMPARE(read.failure().reason(), reason);
    if (pipe != INVALID_HANDLE_VALUE)
        ::CloseHandle(pipe);
}

void RegularFileWinTest::readsWholeOrNotAtAll()
{
    const QString path = dir_.filePath(QStringLiteral("plain"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("twelve bytes");
    f.close();
    // The limit is inclusive: 12 bytes pass a limit of 12, and the same file is refused at 11.
    const platform::Result<QByteArray> whole = platform::readRegularFile(path, 12);
    QVERIFY(whole);
    QCOMPARE(*whole, QByteArray("twelve bytes"));
    const platform::Result<QByteArray> larger = platform::readRegularFile(path, 11);
    QVERIFY(!larger);
    QCOMPARE(larger.failure().reason(), QStringLiteral("larger than 11 bytes"));
}

QTEST_GUILESS_MAIN(RegularFileWinTest)
#include "tst_regularfile_win.moc"
