// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two pictures read by our own code: the title JPEG decoded
// straight into the pixmap's format, and glyph bitmaps read without Qt's
// image reader, both giving the pixels Qt's own readers give.

#include "media/bmpimage.h"
#include "media/jpegimage.h"
#include "widgets/bitbtn.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString shippedGlyph = QStringLiteral(TAVELIRA_SOURCE_DIR "/ui/resources/glyph.bmp");

// A BMP of the image as Qt writes it: palettised images keep their bits.
QByteArray asBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QImage palettised(QImage::Format format, int colours)
{
    QImage image(13, 5, format);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table << qRgb(i * 37 % 256, 255 - i * 11 % 256, i * 91 % 256);
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x * 7 + y * 3) % colours));
    return image;
}

void put32(QByteArray& data, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char(quint32(value) >> (8 * i));
}

// The mean difference of a colour channel between `a`, `shift` pixels to the
// left, and `b`.
double meanDifference(const QImage& a, const QImage& b, int shift)
{
    qint64 total = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(std::min(x + shift, a.width() - 1), y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return double(total) / (3.0 * b.width() * b.height());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void titlePicture();
    void titlePictureInItsBox_data();
    void titlePictureInItsBox();
    void glyphBitmap_data();
    void glyphBitmap();
    void spoiltGlyphBitmap_data();
    void spoiltGlyphBitmap();
    void nullGlyphShowsNone();
};

void PicturesTest::titlePicture()
{
    const QByteArray jpeg = contents(QStringLiteral(TAVELIRA_SOURCE_DIR "/ui/resources/title.jpg"));
    const platform::Result<QImage> picture = platform::decodeJpeg(jpeg);
    QVERIFY(picture);
    QCOMPARE(picture->format(), QImage::Format_RGB32);
    QCOMPARE(*picture, QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB32));
    const platform::Result<QImage> none = platform::decodeJpeg("no picture at all");
    QVERIFY(!none);
    QVERIFY2(none.failure().reason().contains(QStringLiteral("JPEG")), qPrintable(none.failure().reason()));
}

void PicturesTest::titlePictureInItsBox_data()
{
    QTest::addColumn<QSize>("box");

    QTest::newRow("the window's box, from the whole") << QSize(417, 537);
    QTest::newRow("a small screen's box, from a half") << QSize(313, 403);
    QTest::newRow("a half exactly") << QSize(350, 496);
    QTest::newRow("from a quarter") << QSize(170, 240);
    QTest::newRow("from an eighth") << QSize(80, 120);
    QTest::newRow("a scaled screen's box") << QSize(626, 806);
    QTest::newRow("the picture's own size") << QSize(700, 991);
    QTest::newRow("larger than the picture") << QSize(834, 1074);
}

// Decoded at a reduced scale, the picture looks as the whole picture
// smoothly scaled to its box does: it differs from that by less than half of
// what moving that a pixel to the side does.
void PicturesTest::titlePictureInItsBox()
{
    QFETCH(QSize, box);
    const QByteArray jpeg = contents(QStringLiteral(TAVELIRA_SOURCE_DIR "/ui/resources/title.jpg"));
    const QImage picture = *platform::decodeJpeg(jpeg, box);
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QCOMPARE(picture.size(), box);
    const QImage whole = platform::decodeJpeg(jpeg)->scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanDifference(picture, whole, 0);
    const double moved = meanDifference(whole, whole, 1);
    QVERIFY2(difference < moved / 2,
             qPrintable(QStringLiteral("%1 from the whole picture, %2 moved a pixel").arg(difference).arg(moved)));
    QVERIFY(!platform::decodeJpeg("no picture at all", box));
}

void PicturesTest::glyphBitmap_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::newRow("the shipped glyph, 4 bits") << contents(shippedGlyph);
    QTest::newRow("1 bit") << asBmp(palettised(QImage::Format_Mono, 2));
    QTest::newRow("8 bits") << asBmp(palettised(QImage::Format_Indexed8, 200));
    // Stored with its top row first: the height is negative.
    QByteArray topDown = contents(shippedGlyph);
    const int stride = 8, rows = 16, pixelsAt = 118;
    QByteArray flipped = topDown.left(pixelsAt);
    for (int y = rows - 1; y >= 0; --y)
        flipped += topDown.mid(pixelsAt + y * stride, stride);
    put32(flipped, 22, -rows);
    QTest::newRow("top row first") << flipped;
}

void PicturesTest::glyphBitmap()
{
    QFETCH(QByteArray, bmp);
    QImage expected = QImage::fromData(contents(shippedGlyph), "BMP");
    if (QTest::currentDataTag() != QByteArrayLiteral("top row first"))
        expected = QImage::fromData(bmp, "BMP");
    const platform::Result<QImage> glyph = platform::readGlyphBitmap(bmp);
    QVERIFY(glyph);
    QCOMPARE(*glyph, expected.convertToFormat(QImage::Format_RGB32));
}

void PicturesTest::spoiltGlyphBitmap_data()
{
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QString>("why");
    const QByteArray glyph = contents(shippedGlyph);
    const QString unsupported = QStringLiteral(
        "not an uncompressed bitmap of 1, 4 or 8 bits, at most 16384 pixels a side");
    QTest::newRow("cut short") << glyph.chopped(1) << "cut short";
    QTest::newRow("header only") << glyph.left(54) << "cut short";
    QTest::newRow("not a bitmap") << QByteArray("PK") + glyph.mid(2) << "not a BMP file";
    QByteArray compressed = glyph;
    compressed[30] = 2; // RLE4
    QTest::newRow("compressed") << compressed << unsupported;
    QByteArray fewColours = glyph;
    put32(fewColours, 46, 2); // the glyph uses more than two
    QTest::newRow("index past the colour table") << fewColours << "a colour past the end of its table";
    QByteArray huge = glyph;
    put32(huge, 18, 0x7FFFFFFF);
    QTest::newRow("absurd width") << huge << unsupported;
    QTest::newRow("24 bits") << asBmp(QImage(4, 4, QImage::Format_RGB888)) << unsupported;
}

void PicturesTest::spoiltGlyphBitmap()
{
    QFETCH(QByteArray, bmp);
    QFETCH(QString, why);
    const platform::Result<QImage> glyph = platform::readGlyphBitmap(bmp);
    QVERIFY(!glyph);
    QCOMPARE(glyph.failure().reason(), why);
}

// A null glyph on a button: no glyph, and not a word.
void PicturesTest::nullGlyphShowsNone()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    platform::TBitBtn button;
    button.setGlyph(*platform::readGlyphBitmap(contents(shippedGlyph)), 2);
    button.setGlyph(QImage(), 2);
    QVERIFY(button.Glyph().isNull());
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
