// SPDX-License-Identifier: GPL-3.0-or-later
// The results file on Windows: the error box's texts come from the system's
// own error codes, another recorder is kept out while readers are not, and
// the line is the Windows-1251 bytes the game has always written.

#include "halloffame/cp1251.h"
#include "halloffame/resultsfile.h"
#include "halloffame/resultstext.h"
#include "system/errors.h"
#include "system/filehandle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <aclapi.h>
#include <optional>

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The text of the error the recording of one line ends with; empty when it succeeds.
QString appendFailure(const QString& path)
{
    try {
        halloffame::appendRecord(path, halloffame::recordLine(QStringLiteral("Ivan"), 1, 1));
    } catch (const platform::EInOutError& e) {
        return e.message();
    }
    return {};
}

// Every line of the file as the hall list shows it; nothing when there is no file.
std::optional<QStringList> listed(const QString& path)
{
    QStringList lines;
    const bool found = halloffame::readRecords(path, [&](halloffame::ResultsLines read) {
        for (qsizetype i = 0; i < read.count(); ++i)
            lines << halloffame::fromCp1251(read.line(i));
    });
    return found ? std::optional(lines) : std::nullopt;
}

// The file as another program holds it open with `access`, sharing it both ways.
platform::Result<platform::FileHandle> heldOpen(const QString& path, DWORD access)
{
    return platform::openRegularFile(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

LPCWSTR wide(const QString& path)
{
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

// The folder's access list replaced by one that lets everyone do `rights`
// alone: reading only, as "Program Files" is to a player, or everything
// again.
bool allowOnly(const QString& folder, DWORD rights)
{
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof everyone;
    if (!::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size))
        return false;
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = rights;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
    PACL list = nullptr;
    if (::SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS)
        return false;
    const DWORD set = ::SetNamedSecurityInfoW(const_cast<LPWSTR>(wide(folder)), SE_FILE_OBJECT,
                                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                              nullptr, list, nullptr);
    ::LocalFree(list);
    return set == ERROR_SUCCESS;
}

} // namespace

class ResultsFileWinTest : public QObject {
    Q_OBJECT
private slots:
    void systemErrorTexts_data();
    void systemErrorTexts();
    void appendingRefused_data();
    void appendingRefused();
    void anotherRecorderIsKeptOut();
    void readersAreNotKeptOut();
    void recordsAndCutsAtTheByte26();
    void listingSkipsWhatIsNoFile();
    void codePageHole();

private:
    QString lockedFolder() const;
    QTemporaryDir dir_;
    QString at(const QString& name) const { return QDir::toNativeSeparators(dir_.filePath(name)); }
};

// A folder its user may read but not write. Wine keeps a folder's access list
// apart from the file system, so under Wine the test's caller makes one of
// the file system's and names it in TAVELIRA_LOCKED_FOLDER.
QString ResultsFileWinTest::lockedFolder() const
{
    const QString given = qEnvironmentVariable("TAVELIRA_LOCKED_FOLDER");
    if (!given.isEmpty())
        return given;
    const QString locked = at(QStringLiteral("locked"));
    if (!QDir().mkdir(locked) || !allowOnly(locked, GENERIC_READ | GENERIC_EXECUTE))
        return QString();
    return locked;
}

// The codes as the system itself answers them where it can be made to; the
// handle table of Windows NT never fills, so that code is named.
void ResultsFileWinTest::systemErrorTexts_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("a missing file") << "none.txt" << 0u << "File not found";
    QTest::newRow("a missing folder") << "gone\\none.txt" << 0u << "Invalid filename";
    QTest::newRow("no handle left") << "" << uint(ERROR_TOO_MANY_OPEN_FILES) << "Too many open files";
    QTest::newRow("refused") << "" << uint(ERROR_ACCESS_DENIED) << "File access denied";
    QTest::newRow("shared") << "" << uint(ERROR_SHARING_VIOLATION) << "I/O error 32";
}

void ResultsFileWinTest::systemErrorTexts()
{
    QFETCH(QString, missing);
    QFETCH(uint, code);
    QFETCH(QString, text);
    if (!missing.isEmpty()) {
        const platform::Result<platform::FileHandle> none = platform::openRegularFile(at(missing), GENERIC_READ, 0,
                                                                                      OPEN_EXISTING);
        QVERIFY(!none);
        code = uint(none.failure().systemError());
    }
    const platform::EInOutError error = platform::EInOutError::fromSystemError(int(code));
    QCOMPARE(error.message(), text);
    QCOMPARE(error.errorCode(), int(code));
}

void ResultsFileWinTest::appendingRefused_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("text");
    QTest::newRow("a folder") << "folder"
                              << "File access denied";
    QTest::newRow("a read-only file") << "read-only"
                                      << "File access denied";
    QTest::newRow("a device") << "device"
                              << "File access denied";
    QTest::newRow("a missing folder on the way") << "missing folder"
                                                 << "Invalid filename";
    // The zip unpacked under "Program Files" by a player without the right to write there.
    QTest::newRow("a folder without the right to write") << "locked folder"
                                                         << "File access denied";
}

void ResultsFileWinTest::appendingRefused()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, text);
    QString rez = at(obstacle + QStringLiteral("-rez.txt"));
    if (obstacle == u"folder") {
        QVERIFY(QDir().mkdir(rez));
    } else if (obstacle == u"read-only") {
        writeFile(rez, "old\r\n");
        QVERIFY(::SetFileAttributesW(wide(rez), FILE_ATTRIBUTE_READONLY));
    } else if (obstacle == u"device") {
        rez = QStringLiteral("NUL");
    } else if (obstacle == u"locked folder") {
        rez = lockedFolder() + QStringLiteral("\\rez.txt");
    } else {
        rez = at(QStringLiteral("gone\\rez.txt"));
    }
    const QString failure = appendFailure(rez);
    if (obstacle == u"locked folder") {
        QVERIFY(!QFile::exists(rez));
        if (rez.startsWith(dir_.path()))
            QVERIFY(allowOnly(at(QStringLiteral("locked")), GENERIC_ALL)); // for the folder's removal
    }
    QCOMPARE(failure, text);
    if (obstacle == u"read-only")
        QCOMPARE(contents(rez), QByteArray("old\r\n"));
}

// A program holding the file open for writing makes the recording fail with
// the sharing failure; the recording holds out another recorder the same way.
void ResultsFileWinTest::anotherRecorderIsKeptOut()
{
    const QString rez = at(QStringLiteral("shared-rez.txt"));
    writeFile(rez, "old\r\n");
    {
        const auto writer = heldOpen(rez, GENERIC_WRITE);
        QVERIFY(writer);
        QCOMPARE(appendFailure(rez), QStringLiteral("I/O error 32"));
    }
    QCOMPARE(contents(rez), QByteArray("old\r\n"));
    QCOMPARE(appendFailure(rez), QString());
    QCOMPARE(contents(rez), QByteArray("old\r\nIvan - 1 \xEE\xF7\xEA\xEE\xE2 \xE7\xE0 1 \xEB\xE5\xF2\r\n"));
}

void ResultsFileWinTest::readersAreNotKeptOut()
{
    const QString rez = at(QStringLiteral("read-rez.txt"));
    writeFile(rez, "one\r\n");
    const platform::Result<platform::FileHandle> reader = heldOpen(rez, GENERIC_READ);
    QVERIFY(reader);
    QCOMPARE(appendFailure(rez), QString());
    QCOMPARE(listed(rez).value_or(QStringList()).size(), 2);
}

void ResultsFileWinTest::recordsAndCutsAtTheByte26()
{
    const QString rez = at(QStringLiteral("cut-rez.txt"));
    QCOMPARE(appendFailure(rez), QString()); // created
    writeFile(rez, "A - 1\r\n\x1A"
                   "rest");
    halloffame::appendRecord(rez, halloffame::recordLine(QString(), -5, 10));
    const QByteArray expected = QByteArray("A - 1\r\n") + halloffame::toCp1251(u"Неизвестный - -5 очков за 10 лет")
                                + "\r\n";
    QCOMPARE(contents(rez), expected);
    // Letter case is blind here: "Rez" and "rez" are one file.
    QCOMPARE(listed(at(QStringLiteral("CUT-Rez.txt"))),
             QStringList({QStringLiteral("A - 1"), QStringLiteral("Неизвестный - -5 очков за 10 лет")}));
}

void ResultsFileWinTest::listingSkipsWhatIsNoFile()
{
    const QString folder = at(QStringLiteral("listed-folder"));
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(listed(folder), std::nullopt);
    QCOMPARE(listed(at(QStringLiteral("none.txt"))), std::nullopt);
    QCOMPARE(listed(at(QStringLiteral("gone\\none.txt"))), std::nullopt);
    try {
        listed(QStringLiteral("NUL"));
        QFAIL("a device was listed");
    } catch (const platform::EInOutError& e) {
        QCOMPARE(e.message(), QStringLiteral("File access denied"));
    }
}

// The system's code page fills its one hole with a control character; the
// game reads it as the character it cannot be, both ways round.
void ResultsFileWinTest::codePageHole()
{
    QCOMPARE(halloffame::fromCp1251("\x98"), QString(QChar(0xFFFD)));
    QCOMPARE(halloffame::toCp1251(QString(QChar(0x98))), QByteArray("?"));
    QCOMPARE(halloffame::fromCp1251("\x88\xB9\xC0\xFF"), QStringLiteral("€№Ая"));
}

QTEST_GUILESS_MAIN(ResultsFileWinTest)
#include "tst_resultsfile_win.moc"
