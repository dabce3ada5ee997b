// SPDX-License-Identifier: GPL-3.0-or-later
// Under a dark desktop theme (a dark application palette) the window, its
// grid, its list and its boxes keep the light palette the game's colours were
// chosen against: the contrast of every text, measured in the pixels drawn,
// is the one it has under the default palette. Under a light theme they take
// the desktop's colours.

#include "desktop/lightpalette.h"
#include "gamefixture.h"
#include "modalbox.h"

#include <QLabel>
#include <QMap>

namespace {

constexpr qint32 startClock = 36000012;
constexpr qint32 offerClock = 36000000;

// A desktop theme's palette: its texts, its button face and window, its fields.
QPalette themePalette(const QColor& text, const QColor& ground, const QColor& field)
{
    QPalette p(ground, ground); // the button face, the window
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Base, field);
    return p;
}

// The palette of a dark desktop theme.
QPalette darkPalette()
{
    return themePalette(QColor(240, 240, 240), QColor(50, 50, 50), QColor(36, 36, 36));
}

double luminance(QRgb rgb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// How many pixels of each colour a picture has.
QHash<QRgb, int> colourCounts(const QImage& shot)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return counts;
}

// The colour most pixels have.
QRgb groundOf(const QHash<QRgb, int>& counts)
{
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    return ground;
}

// The contrast of the text on its ground: the ground is the colour most
// pixels have, the text the colour most unlike it (WCAG's ratio).
double contrast(const QImage& shot)
{
    const QHash<QRgb, int> counts = colourCounts(shot);
    const double g = luminance(groundOf(counts));
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
    }
    return best;
}

QImage shotOf(QWidget* w)
{
    return w->grab().toImage();
}

// Every screen of a reign, with the contrast of each text drawn on it.
QMap<QString, double> contrastsOfAReign()
{
    QMap<QString, double> seen;
    fixture::RunFolder run;
    fixture::FixedClock clock(startClock);
    TForm1 form(120);
    fixture::showStartScreen(form);
    seen[QStringLiteral("window")] = contrast(shotOf(&form));
    seen[QStringLiteral("Label3 question")] = contrast(shotOf(form.Label3));
    QTest::keyClicks(form.Edit1, QStringLiteral("1"));
    seen[QStringLiteral("Edit1")] = contrast(shotOf(form.Edit1));
    seen[QStringLiteral("Button13")] = contrast(shotOf(form.Button13));
    fixture::startReign(form, QString());
    seen[QStringLiteral("Label1")] = contrast(shotOf(form.Label1));
    seen[QStringLiteral("Label4")] = contrast(shotOf(form.Label4));
    seen[QStringLiteral("SG1")] = contrast(shotOf(form.SG1));
    seen[QStringLiteral("Button11")] = contrast(shotOf(form.Button11));
    whenBoxShown([&](QDialog* box) {
        seen[QStringLiteral("warning box")] = contrast(shotOf(box));
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClicks(form.Edit1, QStringLiteral("x"));
    QTest::mouseClick(form.Button10, Qt::LeftButton);
    seen[QStringLiteral("Label7 report")] = contrast(shotOf(form.Label7));
    seen[QStringLiteral("Label11 report")] = contrast(shotOf(form.Label11));
    seen[QStringLiteral("Button9")] = contrast(shotOf(form.Button9));
    {
        platform::ScriptedDialogs dialogs;
        dialogs.enter(QStringLiteral("0"));
        clock.set(offerClock);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        seen[QStringLiteral("Label6")] = contrast(shotOf(form.Label6));
        seen[QStringLiteral("BitBtn1")] = contrast(shotOf(form.BitBtn1));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    }
    seen[QStringLiteral("Label3 score")] = contrast(shotOf(form.Label3));
    seen[QStringLiteral("BitBtn3")] = contrast(shotOf(form.BitBtn3));
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    QTest::keyClicks(form.Edit2, QStringLiteral("Korol"));
    seen[QStringLiteral("Edit2")] = contrast(shotOf(form.Edit2));
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    seen[QStringLiteral("ListBox1")] = contrast(shotOf(form.ListBox1));
    return seen;
}

} // namespace

class DarkThemeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void lightPaletteIsQtsDefault();
    void contrastKeptUnderADarkTheme();
    void desktopColoursKeptUnlessDark_data();
    void desktopColoursKeptUnlessDark();
};

// With no desktop theme, the window's palette is the one Qt draws with anyway.
void DarkThemeTest::lightPaletteIsQtsDefault()
{
    const QPalette light = platform::lightPalette();
    const QPalette plain = QApplication::palette();
    for (int g = QPalette::Active; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            if (role != QPalette::NoRole)
                QCOMPARE(light.color(group, role), plain.color(group, role));
        }
    }
}

void DarkThemeTest::contrastKeptUnderADarkTheme()
{
    const QMap<QString, double> plain = contrastsOfAReign();
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkPalette());
    const QMap<QString, double> dark = contrastsOfAReign();
    QApplication::setPalette(before);
    QCOMPARE(dark.keys(), plain.keys());
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        qInfo("%s: %.2f:1, under the dark theme %.2f:1", qPrintable(it.key()), it.value(), dark[it.key()]);
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        QVERIFY2(qAbs(dark[it.key()] - it.value()) < 0.01, qPrintable(it.key()));
}

Q_DECLARE_METATYPE(QPalette)

// A light theme of the desktop's own colours gives the window its button
// face and texts, as drawn, and its boxes too; where the desktop's texts do
// not stand out dark from their grounds, the window keeps the light palette.
void DarkThemeTest::desktopColoursKeptUnlessDark_data()
{
    QTest::addColumn<QPalette>("desktop");
    QTest::addColumn<bool>("kept");
    const QColor black(Qt::black);
    QTest::newRow("classic grey button face") << themePalette(black, QColor(212, 208, 200), Qt::white) << true;
    QTest::newRow("warm light, dark grey text")
        << themePalette(QColor(46, 52, 54), QColor(246, 245, 244), QColor(255, 255, 250)) << true;
    QTest::newRow("dark") << darkPalette() << false;
    QTest::newRow("light, its fields dark") << themePalette(black, QColor(230, 230, 230), QColor(30, 30, 30)) << false;
    QTest::newRow("pale text on a light ground")
        << themePalette(QColor(150, 150, 150), QColor(230, 230, 230), Qt::white) << false;
}

void DarkThemeTest::desktopColoursKeptUnlessDark()
{
    QFETCH(QPalette, desktop);
    QFETCH(bool, kept);
    const QPalette expected = kept ? desktop : platform::lightPalette();
    const QPalette before = QApplication::palette();
    QApplication::setPalette(desktop);
    QColor boxGround;
    {
        fixture::RunFolder run;
        TForm1 form(120);
        fixture::showStartScreen(form);
        QCOMPARE(form.palette().color(QPalette::Window), expected.color(QPalette::Button));
        QCOMPARE(form.palette().color(QPalette::WindowText), expected.color(QPalette::WindowText));
        QCOMPARE(form.palette().color(QPalette::Base), expected.color(QPalette::Base));
        QCOMPARE(QColor(groundOf(colourCounts(form.Label3->grab().toImage()))), expected.color(QPalette::Button));
        whenBoxShown([&](QDialog* box) {
            boxGround = QColor(groundOf(colourCounts(box->grab().toImage())));
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        });
        fixture::startReign(form, QString());
    }
    QApplication::setPalette(before);
    QCOMPARE(boxGround, expected.color(QPalette::Button));
}

QTEST_MAIN(DarkThemeTest)
#include "tst_darktheme.moc"
