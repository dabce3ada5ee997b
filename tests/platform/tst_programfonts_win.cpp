// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the faces carried in the "fonts" folder beside the program are
// registered from there, whatever the working folder, and a font asking for
// them before "MS Sans Serif" gets the carried face, not the system's bitmaps.

#include "desktop/programfonts.h"

#include <QDir>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>

class ProgramFontsWinTest : public QObject {
    Q_OBJECT
private slots:
    void fromTheProgramsFolder();
    void chosenBeforeTheBitmaps_data();
    void chosenBeforeTheBitmaps();
};

void ProgramFontsWinTest::fromTheProgramsFolder()
{
    // The first call, from a working folder with no fonts in it.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QStringList families = platform::programFontFamilies();
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(families, QStringList{QStringLiteral("Liberation Sans")});
}

void ProgramFontsWinTest::chosenBeforeTheBitmaps_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("13 px") << 13 << false;
    QTest::newRow("16 px bold") << 16 << true;
    QTest::newRow("21 px") << 21 << false;
}

void ProgramFontsWinTest::chosenBeforeTheBitmaps()
{
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFont font(platform::programFontFamilies() + QStringList{QStringLiteral("MS Sans Serif")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    const QFontInfo chosen(font);
    QCOMPARE(chosen.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(chosen.pixelSize(), pixels);
    QCOMPARE(chosen.bold(), bold);
}

QTEST_MAIN(ProgramFontsWinTest)
#include "tst_programfonts_win.moc"
