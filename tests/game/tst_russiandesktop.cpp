// SPDX-License-Identifier: GPL-3.0-or-later
// On a Russian desktop (run with LANG=ru_RU.UTF-8) Qt's own texts read in
// Russian, as the context menu of the entry field; the game's own texts, its
// box buttons among them, stay as they are; a right-to-left language leaves
// the layout running left to right; English and C load nothing.

#include "desktop/qttranslations.h"
#include "gamefixture.h"
#include "modalbox.h"

#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>

namespace {

// The Debian package builds without Qt's translations; CI installs them.
bool translationInstalled(const QString& language)
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + language
                         + QStringLiteral(".qm"));
}

QStringList menuTexts(QLineEdit* field)
{
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

} // namespace

class RussianDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void englishAndCLoadNothing();
    void contextMenuInRussian();
    void gameTextsUnchanged();
    void rightToLeftKeepsTheLayout();
};

void RussianDesktopTest::englishAndCLoadNothing()
{
    QVERIFY(!platform::loadQtTranslations(QLocale::c()));
    QVERIFY(!platform::loadQtTranslations(QLocale(QLocale::English, QLocale::UnitedKingdom)));
    TForm1 form(120);
    QCOMPARE(menuTexts(form.Edit1).first(), QStringLiteral("&Undo"));
}

void RussianDesktopTest::contextMenuInRussian()
{
    QCOMPARE(QLocale::system().language(), QLocale::Russian); // LANG=ru_RU.UTF-8
    if (!translationInstalled(QStringLiteral("ru")))
        QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
    QVERIFY(platform::loadQtTranslations());
    TForm1 form(120);
    const QStringList expected = {QStringLiteral("&Отменить действие"), QStringLiteral("&Повторить действие"),
                                  QStringLiteral("&Вырезать"),          QStringLiteral("&Копировать"),
                                  QStringLiteral("В&ставить"),          QStringLiteral("Удалить"),
                                  QStringLiteral("Выделить всё")};
    QCOMPARE(menuTexts(form.Edit1), expected);
}

// The game writes its box buttons itself: "&Yes" and "&No" stay in English.
void RussianDesktopTest::gameTextsUnchanged()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::showStartScreen(form);
    QCOMPARE(form.Label3->text(), QStringLiteral("Сколько лет желаете править ?"));
    QCOMPARE(form.Button13->text(), QStringLiteral("ОК"));
    QStringList buttons;
    QString title;
    whenBoxShown([&](QDialog* box) {
        title = box->windowTitle();
        for (const QPushButton* b : box->findChildren<QPushButton*>())
            buttons << b->text();
        QTest::keyClick(box->focusWidget(), Qt::Key_N);
    });
    QTest::mouseClick(form.Button13, Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

void RussianDesktopTest::rightToLeftKeepsTheLayout()
{
    if (!translationInstalled(QStringLiteral("ar")))
        QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
    QVERIFY(platform::loadQtTranslations(QLocale(QLocale::Arabic, QLocale::Egypt)));
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    TForm1 form(120);
    QVERIFY(form.isLeftToRight());
    QVERIFY(form.Edit1->isLeftToRight());
}

QTEST_MAIN(RussianDesktopTest)
#include "tst_russiandesktop.moc"
