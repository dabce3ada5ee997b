// SPDX-License-Identifier: GPL-3.0-or-later
// The game's Windows-style paths on a system whose names have a letter case:
// each name found whatever its case, and a folder's changes seen although its
// listing is kept.
#include "system/paths.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

// Sets a folder's times an hour back, as a folder stands that nobody has
// changed for a while: its listing is then kept.
bool putBack(const QString& path, time_t when)
{
    // The first entry is the access time, the second the modification time. The nanoseconds are
    // zero, so two calls with the same time leave exactly the same modification time. The inode's
    // change time cannot be set this way: the call itself moves it to now.
    const timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Creates the file empty, or empties one that exists; it is closed when the QFile goes out of
// scope. A new entry also moves the modification time of the folder holding it, so putBack() has
// to come after.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

// The tests use relative paths, so they depend on initTestCase() having made a temporary folder
// the current one. resolves() only reads the files made there, while findsChangesToAFolder() makes
// and removes its own folder for each row.
class PathsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void resolves_data();
    void resolves();
    void findsChangesToAFolder_data();
    void findsChangesToAFolder();

private:
    // Removes the folder with all it holds when the test object is destroyed.
    QTemporaryDir dir_;
    QString previous_;
};

void PathsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QDir d(dir_.path());
    QVERIFY(d.mkpath(QStringLiteral("Audio")));
    QVERIFY(d.mkpath(QStringLiteral("delo")));
    QVERIFY(d.mkpath(QStringLiteral("Twice")));
    // Twice gets two names that differ only in case, so the file system must tell cases apart;
    // otherwise the second open would reach the first file again and no CUE.wav would be listed.
    for (const QString& name :
         {QStringLiteral("Audio/Del1.WAV"), QStringLiteral("delo/d.avi"), QStringLiteral("rez.txt"),
          QStringLiteral("Twice/Cue.wav"), QStringLiteral("Twice/CUE.wav")}) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    previous_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void PathsTest::cleanupTestCase()
{
    // Leaves the temporary folder before dir_ deletes it, so the process does not stay in a
    // removed directory.
    QDir::setCurrent(previous_);
}

void PathsTest::resolves_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact case") << "Audio\\Del1.WAV"
                                << "Audio/Del1.WAV";
    QTest::newRow("other case, backslash") << "audio\\del1.wav"
                                           << "Audio/Del1.WAV";
    QTest::newRow("folder in other case") << "Delo\\d.avi"
                                          << "delo/d.avi";
    QTest::newRow("results file") << "Rez.txt"
                                  << "rez.txt";
    // Capitals sort before small letters by character code, so CUE.wav comes ahead of Cue.wav.
    QTest::newRow("names alike but for case: the first in name order") << "twice\\cue.WAV"
                                                                       << "Twice/CUE.wav";
    // With nothing to match, the name comes back as written and only the backslash becomes a
    // slash.
    QTest::newRow("missing file keeps its name") << "Audio\\none.wav"
                                                 << "Audio/none.wav";
    QTest::newRow("missing folder keeps its name") << "Bandit\\b.avi"
                                                   << "Bandit/b.avi";
}

void PathsTest::resolves()
{
    QFETCH(QString, written);
    QFETCH(QString, found);
    QCOMPARE(platform::resolvePath(written), found);
}

void PathsTest::findsChangesToAFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("found");
    QTest::newRow("a file renamed") << "renamed"
                                    << "kept\\cue.wav"
                                    << "Kept/CUE.wav";
    QTest::newRow("a file added") << "added"
                                  << "kept\\new.WAV"
                                  << "Kept/New.wav";
    // The folder's modification time is then the same as at the first lookup, so a check of that
    // time alone would still answer Cue.WAV.
    QTest::newRow("renamed, the folder's time put back") << "renamed, time put back"
                                                         << "kept\\cue.wav"
                                                         << "Kept/CUE.wav";
    QTest::newRow("the folder made anew") << "made anew"
                                          << "kept\\cue.wav"
                                          << "Kept/cue.Wav";
}

// A folder's listing is kept between lookups until the folder changes.
void PathsTest::findsChangesToAFolder()
{
    QFETCH(QString, change);
    QFETCH(QString, written);
    QFETCH(QString, found);

    const QString folder = QStringLiteral("Kept");
    QDir(folder).removeRecursively(); // what a failed row left
    // mkdir fails on a folder that exists, hence the removal before it.
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(touch(QStringLiteral("Kept/Cue.WAV")));
    // Taken once, so that each putBack() in a row sets the very same second.
    const time_t hourAgo = std::time(nullptr) - 3600;
    QVERIFY(putBack(folder, hourAgo));
    QCOMPARE(platform::resolvePath(QStringLiteral("kept\\cue.wav")), QStringLiteral("Kept/Cue.WAV"));
    // The second lookup can be answered from the kept listing, so the change below is made when
    // there is already something stale to notice.
    QCOMPARE(platform::resolvePath(QStringLiteral("kept\\cue.wav")), QStringLiteral("Kept/Cue.WAV"));

    // The prefix matches both renaming rows; the next step then acts on only one of them.
    if (change.startsWith(u"renamed"))
        QVERIFY(QFile::rename(QStringLiteral("Kept/Cue.WAV"), QStringLiteral("Kept/CUE.wav")));
    if (change == u"renamed, time put back")
        QVERIFY(putBack(folder, hourAgo));
    if (change == u"added")
        QVERIFY(touch(QStringLiteral("Kept/New.wav")));
    if (change == u"made anew") {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(touch(QStringLiteral("Kept/cue.Wav")));
        // Must follow the creation of the file, which would move the folder's time to now again.
        QVERIFY(putBack(folder, hourAgo));
    }
    QCOMPARE(platform::resolvePath(written), found);
    QVERIFY(QDir(folder).removeRecursively());
}

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
