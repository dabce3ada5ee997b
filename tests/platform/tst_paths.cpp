// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <QtTest>

class PathsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void resolves_data();
    void resolves();

private:
    QTemporaryDir dir_;
    QString previous_;
};

void PathsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QDir d(dir_.path());
    QVERIFY(d.mkpath(QStringLiteral("Audio")));
    QVERIFY(d.mkpath(QStringLiteral("delo")));
    for (const QString& name :
         {QStringLiteral("Audio/Del1.WAV"), QStringLiteral("delo/d.avi"), QStringLiteral("rez.txt")}) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    previous_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void PathsTest::cleanupTestCase()
{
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

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
