// SPDX-License-Identifier: GPL-3.0-or-later
// The media shipped beside the game, read by real decoders: every cue opens
// with the game's own players and fits where the window shows it, and the
// title picture, the button glyph and the desktop icon are what their users
// expect.

#include "media/jpegimage.h"
#include "media/mediaplayer.h"
#include "system/errors.h"
#include "widgets/animate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace {

// Root of the source tree, set by the build. The title picture, glyph and icons are opened by
// absolute paths under it; the cues are opened relative to its media directory.
const QString sourceDir = QStringLiteral(TAVELIRA_SOURCE_DIR);

// A file that cannot be opened gives an empty array rather than an error, so each caller must
// follow with a check that empty bytes fail, such as a signature, a size or the format field.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The caller must make sure that two bytes exist at the offset, as nothing is checked here; le32
// needs four in the same way. The offset need not be aligned.
quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The error text of a step that throws one of the platform's errors, else empty.
QString failure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Exception& e) {
        // Callers take an empty string to mean success, so an exception without text still has to
        // yield some. Exceptions of other types pass through to the caller.
        return e.message().isEmpty() ? QStringLiteral("(no message)") : e.message();
    }
    return {};
}

// The zeros stay when a file is no RIFF WAVE or lacks the chunk, and the format check in sounds()
// then fails.
struct Wav {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 bits = 0;
    QByteArray samples;
};

// The format and the sample bytes of a RIFF WAVE file, chunk by chunk.
Wav readWav(const QByteArray& bytes)
{
    Wav wav;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wav;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        // The 8 bytes of chunk header and the 16 of the basic format fields must lie inside the
        // file before the fixed offsets are read.
        if (id == "fmt " && size >= 16 && at + 24 <= bytes.size()) {
            wav.format = le16(bytes, at + 8);
            wav.channels = le16(bytes, at + 10);
            wav.rate = le32(bytes, at + 12);
            wav.bits = le16(bytes, at + 22);
        } else if (id == "data") {
            wav.samples = bytes.mid(at + 8, size);
        }
        // Chunks start on even offsets, and the pad byte is not counted in the size: a chunk of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + qsizetype(size) + (size & 1);
    }
    return wav;
}

struct JpegHeader {
    QList<quint8> markers; // from the start to the first scan
    bool jfif = false;
    int components = 0; // of the frame
};

// Walks the marker segments that follow the two-byte start marker, and stops at the first scan, at
// a byte other than 0xFF where a marker is due, or at the end of the data.
JpegHeader readJpegHeader(const QByteArray& jpeg)
{
    JpegHeader header;
    for (qsizetype at = 2; at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF;) {
        const quint8 marker = quint8(jpeg[at + 1]);
        header.markers << marker;
        // Compressed data follows the scan header and cannot be stepped over by segment lengths.
        if (marker == 0xDA)
            break;
        // The stored length counts its own two bytes: a length of 16 leaves 14 bytes of payload,
        // and the step below moves on by 4 + 14 = 18.
        const QByteArray segment = jpeg.mid(at + 4, qFromBigEndian<quint16>(jpeg.constData() + at + 2) - 2);
        if (marker == 0xE0)
            header.jfif = segment.startsWith(QByteArray("JFIF", 5));
        // A frame header's payload holds the precision (1 byte), height (2) and width (2), so the
        // component count is at index 5.
        if ((marker == 0xC0 || marker == 0xC2) && segment.size() > 5)
            header.components = quint8(segment[5]);
        at += 4 + segment.size();
    }
    return header;
}

} // namespace

class ShippedMediaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sounds_data();
    void sounds();
    void clips_data();
    void clips();
    void titlePicture();
    void glyph();
    void icons_data();
    void icons();

private:
    QString previousDir_;
};

void ShippedMediaTest::initTestCase()
{
    // The cues are named relative to the game's working directory, media/.
    previousDir_ = QDir::currentPath();
    // Both sounds() and clips() depend on this directory; if the change fails, QtTest runs none of
    // the tests.
    QVERIFY(QDir::setCurrent(sourceDir + QStringLiteral("/media")));
}

void ShippedMediaTest::cleanupTestCase()
{
    QDir::setCurrent(previousDir_);
}

void ShippedMediaTest::sounds_data()
{
    QTest::addColumn<QString>("cue");
    for (const char* cue : {"Audio\\del1.wav", "Audio\\voev1.wav", "Audio\\voev2.wav", "Audio\\gena1.wav",
                            "Audio\\doch1.wav", "Audio\\ban1.wav", "Audio\\netden.wav", "Audio\\nedur.wav"})
        QTest::newRow(cue) << QString::fromLatin1(cue);
}

void ShippedMediaTest::sounds()
{
    QFETCH(QString, cue);

    platform::TMediaPlayer player;
    player.setFileName(cue);
    const QString error = failure([&] { player.Open(); });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(player.isOpen());

    // The player is given the cue with its backslash as it stands; only this direct read needs a
    // forward slash.
    const Wav wav = readWav(contents(QString(cue).replace(u'\\', u'/')));
    QCOMPARE(wav.format, quint16(1));
    QCOMPARE(wav.bits, quint16(16));
    QVERIFY2(wav.channels == 1 || wav.channels == 2, qPrintable(QString::number(wav.channels)));
    QVERIFY2(wav.rate == 22050 || wav.rate == 44100, qPrintable(QString::number(wav.rate)));
    // Counts the 16-bit samples of all channels together, hence the division by channels below:
    // 176400 bytes are 88200 samples, which in stereo at 44100 Hz last 1 second.
    const qsizetype count = wav.samples.size() / 2;
    const double seconds = double(count) / wav.channels / wav.rate;
    QVERIFY2(seconds >= 0.3 && seconds <= 3.0, qPrintable(QString::number(seconds)));

    // Widened to int before abs, so that -32768 becomes 32768 and fails the peak limit instead of
    // overflowing.
    const auto sample = [&](qsizetype i) {
        return std::abs(int(qFromLittleEndian<qint16>(wav.samples.constData() + 2 * i)));
    };
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, sample(i));
    // Loud enough to hear, short of clipping, and faded in and out: no click.
    QVERIFY2(peak > 16000 && peak < 32767, qPrintable(QString::number(peak)));
    // About one percent of full scale. The minimum duration checked above ensures that a first and
    // a last sample exist.
    QVERIFY2(sample(0) < 330, qPrintable(QString::number(sample(0))));
    QVERIFY2(sample(count - 1) < 330, qPrintable(QString::number(sample(count - 1))));
}

void ShippedMediaTest::clips_data()
{
    QTest::addColumn<QString>("cue");
    for (const char* cue : {"Delo\\d.avi", "Voev\\v.avi", "Gena\\g.avi", "Doch\\d.avi", "Bandit\\b.avi"})
        QTest::newRow(cue) << QString::fromLatin1(cue);
}

void ShippedMediaTest::clips()
{
    QFETCH(QString, cue);

    platform::TAnimate clip;
    const QString error = failure([&] { clip.setFileName(cue); });
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The window keeps 185 x 233 for the clip.
    const QSize size = clip.frameSize();
    QVERIFY2(size.width() <= 185 && size.height() <= 233 && !size.isEmpty(),
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    QVERIFY2(clip.frameCount() >= 20, qPrintable(QString::number(clip.frameCount())));
    // The bounds are for one pass through the clip: 30 frames at 100 ms would make 3000.
    const int milliseconds = clip.frameCount() * clip.frameInterval();
    QVERIFY2(milliseconds >= 2000 && milliseconds <= 4000, qPrintable(QString::number(milliseconds)));

    // Every frame has the flat background in its corner, which the player
    // clears, and a figure on it.
    for (int i = 0; i < clip.frameCount(); ++i) {
        const QImage& frame = clip.frame(i);
        QCOMPARE(frame.size(), size);
        QCOMPARE(frame.pixelColor(0, 0).alpha(), 0);
        int figure = 0;
        // Only fully opaque pixels count towards the figure; each comparison adds 0 or 1.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                figure += frame.pixelColor(x, y).alpha() == 255;
        // For a clip of the full 185 x 233 the integer division gives 4310, so at least 4311
        // opaque pixels are needed.
        QVERIFY2(figure > frame.width() * frame.height() / 10, qPrintable(QString::number(i)));
    }
}

void ShippedMediaTest::titlePicture()
{
    const QByteArray jpeg = contents(sourceDir + QStringLiteral("/ui/resources/title.jpg"));
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const JpegHeader header = readJpegHeader(jpeg);
    QVERIFY(header.jfif);
    QVERIFY(header.markers.contains(0xC0));  // baseline
    QVERIFY(!header.markers.contains(0xC2)); // progressive
    QCOMPARE(header.components, 3);

    const QImage picture = *platform::decodeJpeg(jpeg);
    QCOMPARE(picture.size(), QSize(700, 991));
    // Three components alone do not prove colour, since a grey picture can be stored that way too.
    QVERIFY(!picture.allGray());
}

void ShippedMediaTest::glyph()
{
    const QString path = sourceDir + QStringLiteral("/ui/resources/glyph.bmp");
    const QByteArray bmp = contents(path);
    // 14 bytes of file header and 40 of info header; the fixed offsets read below all lie within
    // them.
    QVERIFY(bmp.size() >= 54);
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(le32(bmp, 14), quint32(40)); // the plain Windows 3 header
    QCOMPARE(qint32(le32(bmp, 18)), 12);
    // The sign of the height only tells the row order, negative meaning top row first, so either
    // order passes.
    QCOMPARE(std::abs(qint32(le32(bmp, 22))), 16);
    QCOMPARE(le16(bmp, 28), quint16(4));
    QCOMPARE(le32(bmp, 30), quint32(0)); // uncompressed

    const QImage glyph(path);
    QCOMPARE(glyph.size(), QSize(12, 16));
    const QColor background = glyph.pixelColor(0, 15);
    QCOMPARE(background, QColor(192, 192, 192));
    // "Выход" shows only the left half, "ДАЛЬШЕ" all of it: both halves carry
    // a picture.
    for (int half = 0; half < 2; ++half) {
        // Counts pixels unlike the background in columns 0 to 5, then 6 to 11; each half has 6 x
        // 16 = 96.
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 6 * half; x < 6 * half + 6; ++x)
                drawn += glyph.pixelColor(x, y) != background;
        QVERIFY2(drawn >= 20, qPrintable(QString::number(half)));
    }
}

void ShippedMediaTest::icons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void ShippedMediaTest::icons()
{
    QFETCH(int, size);

    // One argument fills both places, giving 48x48 for 48. A missing file loads as a null image,
    // whose size fails the next check.
    const QImage icon(sourceDir + QStringLiteral("/desktop/icons/hicolor/%1x%1/apps/tavelira.png").arg(size));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // An alpha channel may still be opaque throughout, so the corner must really be transparent
    // and the centre solid.
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
}

QTEST_MAIN(ShippedMediaTest)
#include "tst_shippedmedia.moc"
