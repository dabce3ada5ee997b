// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 on screens of every resolution from 72 to 288 dpi, as a desktop sets
// it (the offscreen screen's logical resolution, Qt's own scaling off as the
// game asks): every edge, font and the client size are the layout rule's in
// device pixels, worked out here afresh. And on desktops whose system scales
// windows itself (device pixel ratios 1, 1.25, 1.5 and 2 of a 96 dpi logical
// screen) the window has that layout's size as near as whole logical pixels
// allow. Each row starts the application afresh.

#include "desktop/devicepixels.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The application of one row, set up as the game's: a screen of `dpi`, and
// unless `factor` is empty, Qt told to scale every window by it.
struct App {
    App(int dpi, const QByteArray& factor)
    {
        QFile config(dir.filePath(QStringLiteral("screen.json")));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1600,)"
                                        R"( "height": 1200, "logicalDpi": %1, "logicalBaseDpi": 96}]})")
                             .arg(dpi)
                             .toUtf8());
        config.close();
        // Relative, so that a drive's colon does not end the platform's argument.
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" + QDir::current().relativeFilePath(config.fileName()).toUtf8());
        if (factor.isEmpty())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", factor);
        platform::useDevicePixels();
        app = std::make_unique<QApplication>(argc, argv);
    }
    QTemporaryDir dir{QStringLiteral("screen-XXXXXX")}; // in the working folder, on its drive
    int argc = 1;
    char name[17] = "tst_scaledscreen";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
};

// Halves to the even neighbour, as the layout rule rounds.
int rounded(long double x)
{
    return int(std::nearbyint(x));
}

// Every component with its box at 120 dpi; labels size themselves, so only
// their left and top edges are the layout's.
struct Box {
    const char* name;
    int left, top, width, height;
    int fontHeight; // at 120 dpi; 0: the window's font
};

QList<std::pair<QWidget*, Box>> components(TForm1& f)
{
    return {
        {f.Label1, {"Label1", 16, 248, 0, 0, 13}},        {f.Label2, {"Label2", 16, 272, 0, 0, 17}},
        {f.Label3, {"Label3", 32, 104, 0, 0, 17}},        {f.Label4, {"Label4", 656, 240, 0, 0, 13}},
        {f.Label5, {"Label5", 696, 240, 0, 0, 13}},       {f.Label6, {"Label6", 80, 152, 0, 0, 13}},
        {f.Label7, {"Label7", 160, 16, 0, 0, 13}},        {f.Label8, {"Label8", 160, 32, 0, 0, 13}},
        {f.Label9, {"Label9", 160, 48, 0, 0, 13}},        {f.Label10, {"Label10", 160, 64, 0, 0, 13}},
        {f.Label11, {"Label11", 160, 80, 0, 0, 13}},      {f.Image1, {"Image1", 376, -8, 417, 537, 0}},
        {f.Animate1, {"Animate1", 600, 0, 185, 233, 0}},  {f.ProgressBar1, {"ProgressBar1", 624, 192, 150, 20, 0}},
        {f.SG1, {"SG1", 32, 312, 737, 209, 13}},          {f.Edit1, {"Edit1", 168, 272, 169, 24, 13}},
        {f.Button9, {"Button9", 32, 16, 97, 25, 13}},     {f.Button10, {"Button10", 552, 272, 137, 25, 13}},
        {f.Button11, {"Button11", 360, 272, 75, 25, 13}}, {f.Button12, {"Button12", 456, 272, 75, 25, 13}},
        {f.Button13, {"Button13", 288, 320, 49, 25, 0}},  {f.BitBtn1, {"BitBtn1", 632, 272, 137, 25, 13}},
        {f.BitBtn2, {"BitBtn2", 368, 208, 97, 25, 13}},   {f.Button1, {"Button1", 600, 272, 75, 25, 13}},
        {f.BitBtn3, {"BitBtn3", 360, 176, 113, 25, 13}},  {f.Edit2, {"Edit2", 80, 176, 153, 24, 0}},
        {f.Button2, {"Button2", 248, 176, 49, 25, 13}},   {f.ListBox1, {"ListBox1", 16, 0, 329, 25, 0}},
    };
}

} // namespace

class ScaledScreenTest : public QObject {
    Q_OBJECT
private slots:
    void layoutRule_data();
    void layoutRule();
    void systemScaled_data();
    void systemScaled();
};

void ScaledScreenTest::layoutRule_data()
{
    QTest::addColumn<int>("dpi");
    for (int dpi = 72; dpi <= 288; ++dpi)
        QTest::addRow("%d dpi", dpi) << dpi;
}

void ScaledScreenTest::layoutRule()
{
    QFETCH(int, dpi);
    App app(dpi, {});
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 1.0);
    QCOMPARE(screen->logicalDotsPerInchY(), qreal(dpi));

    // The window's font height follows the resolution; its text height, 16
    // pixels for every 13 of font height, then scales everything else.
    const int fontHeight = rounded(13.0L * dpi / 120);
    const int textHeight = rounded(fontHeight * 16.0L / 13);
    auto scaled = [&](int v) { return rounded(static_cast<long double>(v) * textHeight / 16); };

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.grab().size(), QSize(scaled(798), scaled(534)));
    QCOMPARE(form.font().pixelSize(), fontHeight);
    for (const auto& [w, box] : components(form)) {
        const QRect g = w->geometry();
        const QString seen = QStringLiteral("%1 at %2,%3 to %4,%5, font %6")
                                 .arg(QLatin1String(box.name))
                                 .arg(g.left())
                                 .arg(g.top())
                                 .arg(g.right() + 1)
                                 .arg(g.bottom() + 1)
                                 .arg(w->font().pixelSize());
        QVERIFY2(g.left() == scaled(box.left) && g.top() == scaled(box.top), qPrintable(seen));
        if (box.width > 0)
            QVERIFY2(g.right() + 1 == scaled(box.left + box.width) && g.bottom() + 1 == scaled(box.top + box.height),
                     qPrintable(seen));
        const int font = box.fontHeight ? scaled(box.fontHeight) : fontHeight;
        QVERIFY2(w->font().pixelSize() == font, qPrintable(seen));
    }
}

void ScaledScreenTest::systemScaled_data()
{
    QTest::addColumn<QByteArray>("factor");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("button10");
    QTest::addColumn<int>("small");
    QTest::addColumn<int>("large");
    // The rule at 96 times the factor, worked out by hand; a window of 1297
    // device pixels cannot be had at ratio 2, the nearest larger is 1298.
    QTest::newRow("1") << QByteArray("1") << QSize(598, 400) << QRect(414, 204, 103, 19) << 10 << 13;
    QTest::newRow("1.25") << QByteArray("1.25") << QSize(798, 534) << QRect(552, 272, 137, 25) << 13 << 17;
    QTest::newRow("1.5") << QByteArray("1.5") << QSize(998, 668) << QRect(690, 340, 171, 31) << 16 << 21;
    QTest::newRow("2") << QByteArray("2") << QSize(1298, 868) << QRect(897, 442, 223, 41) << 21 << 28;
}

void ScaledScreenTest::systemScaled()
{
    QFETCH(QByteArray, factor);
    QFETCH(QSize, client);
    QFETCH(QRect, button10);
    QFETCH(int, small);
    QFETCH(int, large);

    App app(96, factor);
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QCOMPARE(ratio, factor.toDouble());

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // What Qt paints the window into.
    QCOMPARE(form.grab().size(), client);

    // A child's edges fall within half a device pixel of the layout's.
    const QRect box = form.Button10->geometry();
    const QRect expected = button10;
    auto near = [&](int logical, int device) { return qAbs(logical * ratio - device) <= ratio / 2; };
    QVERIFY2(
        near(box.left(), expected.left()) && near(box.top(), expected.top())
            && near(box.right() + 1, expected.right() + 1) && near(box.bottom() + 1, expected.bottom() + 1),
        qPrintable(
            QStringLiteral("logical %1,%2 %3x%4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())));

    // Fonts come out at their height in device pixels exactly.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    auto devicePixels = [&](const QFont& f) {
        const qreal logical = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * dpi / 72;
        return logical * ratio;
    };
    QCOMPARE(devicePixels(form.Button10->font()), qreal(small));
    QCOMPARE(devicePixels(form.Label1->font()), qreal(small));
    QCOMPARE(devicePixels(form.Label3->font()), qreal(large));

    // The glyph is painted pixel for pixel, not blown up: its green shows
    // in as many device pixels as the bitmap has.
    auto green = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(0, 255, 0);
        return n;
    };
    form.BitBtn1->show();
    QVERIFY(green(form.BitBtn1->Glyph()) > 0);
    QCOMPARE(green(form.BitBtn1->grab().toImage()), green(form.BitBtn1->Glyph()));
}

QTEST_APPLESS_MAIN(ScaledScreenTest)
#include "tst_scaledscreen.moc"
