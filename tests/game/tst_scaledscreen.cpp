// Form1 on desktops that scale, at device pixel ratios 1, 1.25, 1.5 and 2 of
// a 96 dpi logical screen: the window is laid out for the screen's own
// resolution (96 dpi times the ratio) and has that layout's size in device
// pixels. Each row starts the application afresh with its scale factor.

#include "ui/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

class ScaledScreenTest : public QObject {
    Q_OBJECT
private slots:
    void deviceSizes_data();
    void deviceSizes();
};

void ScaledScreenTest::deviceSizes_data()
{
    QTest::addColumn<QByteArray>("factor");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("button10");
    QTest::addColumn<int>("small");
    QTest::addColumn<int>("large");
    // The rule at 96 times the factor, worked out by hand; a window of 1297
    // device pixels cannot be had at ratio 2, the nearest larger is 1298.
    QTest::newRow("1") << QByteArray("1") << QSize(599, 401) << QRect(414, 204, 103, 19) << 10 << 13;
    QTest::newRow("1.25") << QByteArray("1.25") << QSize(798, 534) << QRect(552, 272, 137, 25) << 13 << 17;
    QTest::newRow("1.5") << QByteArray("1.5") << QSize(998, 668) << QRect(690, 340, 171, 31) << 16 << 21;
    QTest::newRow("2") << QByteArray("2") << QSize(1298, 868) << QRect(897, 442, 223, 41) << 21 << 28;
}

void ScaledScreenTest::deviceSizes()
{
    QFETCH(QByteArray, factor);
    QFETCH(QSize, client);
    QFETCH(QRect, button10);
    QFETCH(int, small);
    QFETCH(int, large);

    qputenv("QT_SCALE_FACTOR", factor);
    int argc = 1;
    char name[] = "tst_scaledscreen";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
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
    QVERIFY2(near(box.left(), expected.left()) && near(box.top(), expected.top())
                 && near(box.right() + 1, expected.right() + 1) && near(box.bottom() + 1, expected.bottom() + 1),
             qPrintable(QStringLiteral("logical %1,%2 %3x%4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())));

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
