// SPDX-License-Identifier: GPL-3.0-or-later
// The clip reader: the frames each kind of clip decodes to, the clips it
// refuses and why, and the shipped clips decoded as FFmpeg decodes them.

#include "platform/avireader.h"

#include "avifixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using avifixture::Clip;
using platform::AviReader;

namespace {

const QList<QRgb> colours{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// A picture from rows of digits, the top row first, each digit a place in `colours`.
QImage picture(const QStringList& rows, const QList<QRgb>& palette = colours)
{
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, palette[rows[y][x].digitValue()]);
    return image;
}

// Pictures 5 wide, so that rows need padding at 8 and 24 bits.
const QList<QImage> pictures{picture({"01234", "12340", "23401"}), picture({"43210", "44444", "00000"})};

Clip uncompressedClip(int bitCount, bool topDown)
{
    Clip clip;
    clip.width = 5;
    clip.height = topDown ? -3 : 3;
    clip.bitCount = bitCount;
    if (bitCount == 8)
        clip.palette = colours;
    for (const QImage& p : pictures)
        clip.chunks.append({"db", avifixture::dib(p, bitCount, topDown, colours)});
    return clip;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (const int v : values)
        b += char(v);
    return b;
}

// 6 x 4 RLE8 frames using every escape, each drawn over the one before.
Clip rleClip()
{
    Clip clip;
    clip.width = 6;
    clip.height = 4;
    clip.bitCount = 8;
    clip.compression = avifixture::rle8;
    clip.palette = colours;
    clip.chunks = {
        // Rows from the bottom: a run; an odd absolute run and a run; an even
        // absolute run and a run; a run, then the end of the bitmap.
        {"dc", bytes({6, 1, 0, 0, 0, 3, 2, 3, 4, 0, 3, 2, 0, 0, 0, 4, 4, 3, 2, 1, 2, 3, 0, 0, 6, 4, 0, 1})},
        // A move to (2, 1) from the bottom, a run, the end of a line, a run.
        {"dc", bytes({0, 2, 2, 1, 2, 0, 0, 0, 1, 1, 0, 1})},
        // Nothing: the frame before again.
        {"dc", {}},
        // Two lines skipped, then a run, and the data ends without its end mark.
        {"dc", bytes({0, 0, 0, 0, 2, 3})},
        // A move to the top row's last pixel.
        {"dc", bytes({0, 2, 5, 3, 1, 2, 0, 1})},
    };
    return clip;
}

const QList<QImage> rleFrames{
    picture({"444444", "432133", "234222", "111111"}), picture({"444444", "132133", "230022", "111111"}),
    picture({"444444", "132133", "230022", "111111"}), picture({"444444", "332133", "230022", "111111"}),
    picture({"444442", "332133", "230022", "111111"}),
};

QImage imageOf(std::span<const quint32> pixels, QSize size)
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), size.width(), size.height(), QImage::Format_RGB32)
        .copy();
}

std::optional<AviReader> opened(const QByteArray& file)
{
    QString whyNot;
    std::optional<AviReader> reader = AviReader::open(file, whyNot);
    if (!reader)
        qWarning("refused: %s", qPrintable(whyNot));
    return reader;
}

constexpr qint64 pastTheEnd = -1;

void setSize(QByteArray& file, qsizetype chunkAt, quint32 size)
{
    qToLittleEndian(size, file.data() + chunkAt + 4);
}

// Where each chunk of a RIFF file starts, and whether it is a list (whose
// chunks follow in it), depth first.
struct ChunkPlace {
    qsizetype at;
    QByteArray id;
    int depth;
};

void chunkPlaces(const QByteArray& file, qsizetype begin, qsizetype end, int depth, QList<ChunkPlace>& places)
{
    for (qsizetype at = begin; at + 8 <= end;) {
        const qsizetype size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const QByteArray id = file.mid(at, 4);
        places.append({at, id == "LIST" ? file.mid(at + 8, 4) : id, depth});
        if (id == "LIST")
            chunkPlaces(file, at + 12, at + 8 + size, depth + 1, places);
        at += 8 + size + (size & 1);
    }
}

QList<ChunkPlace> chunkPlaces(const QByteArray& file)
{
    QList<ChunkPlace> places{{0, "RIFF", 0}};
    chunkPlaces(file, 12, file.size(), 1, places);
    return places;
}

qsizetype placeOf(const QByteArray& file, const QByteArray& id)
{
    for (const ChunkPlace& place : chunkPlaces(file))
        if (place.id == id)
            return place.at;
    return -1;
}

} // namespace

class TestAviReader : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void frameInterval_data();
    void frameInterval();
    void refuses_data();
    void refuses();
    void refusesCutFiles();
    void refusesLyingLengths_data();
    void refusesLyingLengths();
    void shippedClipsDecodeAsFfmpegDoes_data();
    void shippedClipsDecodeAsFfmpegDoes();
};

void TestAviReader::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QImage>>("frames");

    for (const int bits : {8, 16, 24, 32}) {
        for (const bool topDown : {false, true}) {
            QTest::addRow("%d bits, %s", bits, topDown ? "top-down" : "bottom-up")
                << avifixture::avi(uncompressedClip(bits, topDown)) << pictures;
        }
    }
    QTest::newRow("RLE8, every escape") << avifixture::avi(rleClip()) << rleFrames;

    Clip paletteChange = uncompressedClip(8, false);
    // Colour 0 becomes blue from the second frame on, colour 4 green from the third.
    paletteChange.chunks.insert(1, {"pc", bytes({0, 1, 0, 0, 0, 0, 255, 0})});
    paletteChange.chunks.append({"pc", bytes({4, 1, 0, 0, 0, 255, 0, 0})});
    paletteChange.chunks.append({"db", paletteChange.chunks[2].data});
    const QList<QRgb> blue{qRgb(0, 0, 255), colours[1], colours[2], colours[3], colours[4]};
    const QList<QRgb> blueAndGreen{qRgb(0, 0, 255), colours[1], colours[2], colours[3], qRgb(0, 255, 0)};
    QTest::newRow("palette changes") << avifixture::avi(paletteChange)
                                     << QList<QImage>{pictures[0], picture({"43210", "44444", "00000"}, blue),
                                                      picture({"43210", "44444", "00000"}, blueAndGreen)};

    Clip rleChange = rleClip();
    rleChange.chunks.insert(1, {"pc", bytes({1, 1, 0, 0, 10, 20, 30, 0})});
    QList<QImage> rleChanged = rleFrames;
    for (qsizetype i = 1; i < rleChanged.size(); ++i) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                if (rleChanged[i].pixel(x, y) == colours[1])
                    rleChanged[i].setPixel(x, y, qRgb(10, 20, 30));
    }
    QTest::newRow("RLE8, a palette change repaints earlier pixels") << avifixture::avi(rleChange) << rleChanged;

    Clip unindexed = uncompressedClip(24, false);
    unindexed.index = false;
    unindexed.recLists = 1;
    QTest::newRow("rec lists, no index") << avifixture::avi(unindexed) << pictures;
    unindexed.recLists = AviReader::maxRecDepth;
    QTest::newRow("rec lists nested as deep as allowed") << avifixture::avi(unindexed) << pictures;

    Clip withSound = rleClip();
    withSound.soundFirst = true;
    QTest::newRow("after a sound stream") << avifixture::avi(withSound) << rleFrames;
}

void TestAviReader::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QImage>, frames);

    std::optional<AviReader> reader = opened(file);
    QVERIFY(reader);
    QCOMPARE(reader->frameSize(), frames.front().size());
    QCOMPARE(reader->frameCount(), frames.size());
    for (int i = 0; i < reader->frameCount(); ++i)
        QCOMPARE(imageOf(reader->frame(i), reader->frameSize()), frames[i]);
    // Back to earlier frames, as the loop does.
    for (int i = reader->frameCount() - 1; i >= 0; --i)
        QCOMPARE(imageOf(reader->frame(i), reader->frameSize()), frames[i]);
}

void TestAviReader::frameInterval_data()
{
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("scale");
    QTest::addColumn<quint32>("microseconds");
    QTest::addColumn<int>("interval");

    QTest::newRow("12 a second") << 12u << 1u << 0u << 83;
    QTest::newRow("rate over scale") << 2997u << 100u << 0u << 33;
    QTest::newRow("no rate: the main header's") << 0u << 0u << 250000u << 250;
    QTest::newRow("neither: ten a second") << 0u << 1u << 0u << 100;
    QTest::newRow("slower than a minute") << 1u << 3600u << 0u << 60000;
}

void TestAviReader::frameInterval()
{
    QFETCH(quint32, rate);
    QFETCH(quint32, scale);
    QFETCH(quint32, microseconds);
    QFETCH(int, interval);

    Clip clip = uncompressedClip(24, false);
    clip.rate = rate;
    clip.scale = scale;
    clip.microsecondsPerFrame = microseconds;
    const std::optional<AviReader> reader = opened(avifixture::avi(clip));
    QVERIFY(reader);
    QCOMPARE(reader->frameInterval(), interval);
}

void TestAviReader::refuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");

    const QByteArray good = avifixture::avi(uncompressedClip(24, false));
    QTest::newRow("empty") << QByteArray() << "not a RIFF AVI file";
    QTest::newRow("text") << QByteArray("These are notes, not a clip.\n") << "not a RIFF AVI file";
    QTest::newRow("a WAVE file") << QByteArray(good).replace(8, 4, "WAVE") << "not a RIFF AVI file";

    const auto row = [](const char* name, Clip clip, const char* why) {
        QTest::newRow(name) << avifixture::avi(clip) << QString::fromLatin1(why);
    };
    Clip clip = uncompressedClip(24, false);
    clip.compression = 0x47504a4d; // MJPG
    row("another codec", clip, "unknown coding");
    clip = uncompressedClip(8, false);
    clip.compression = 2; // RLE4
    row("RLE4", clip, "unknown coding");
    clip = uncompressedClip(16, false);
    clip.compression = 3; // bit fields
    row("bit fields", clip, "unknown coding");
    clip = uncompressedClip(24, false);
    clip.bitCount = 4;
    row("4 bits", clip, "unknown coding");
    clip = rleClip();
    clip.height = -4;
    row("RLE8 top-down", clip, "a frame of 6 x -4");
    clip = uncompressedClip(24, false);
    clip.width = 0;
    clip.chunks.clear();
    row("no width", clip, "a frame of 0 x 3");
    clip = rleClip();
    clip.width = 1025;
    clip.height = 1024;
    row("more pixels than the limit", clip, "larger than 1048576 pixels");
    clip = uncompressedClip(8, false);
    clip.palette = QList<QRgb>(257, 0);
    row("257 colours", clip, "a palette of 257 colours");

    clip = uncompressedClip(24, false);
    clip.soundFirst = true;
    clip.videoStream = false;
    clip.chunks.clear();
    row("a sound stream only", clip, "no video stream");
    clip = uncompressedClip(24, false);
    clip.chunks.clear();
    row("no frames", clip, "no frames");
    clip = uncompressedClip(24, false);
    clip.index = false;
    clip.recLists = AviReader::maxRecDepth + 1;
    row("rec lists nested too deep", clip, "rec lists nested deeper than 64");
    clip = uncompressedClip(24, false);
    clip.statedFrames = 0x7fffffff;
    row("a lying frame count", clip, "the header says 2147483647 frames, the file holds 2");
    clip = uncompressedClip(24, false);
    clip.statedFrames = 1;
    row("fewer frames stated", clip, "the header says 1 frames, the file holds 2");
    clip = uncompressedClip(24, false);
    clip.chunks[1].data.chop(1);
    row("a frame short of its picture", clip, "frame 1 holds 47 bytes, its picture 48");
    clip = uncompressedClip(24, false);
    clip.chunks[0].data += QByteArray(4, '\0');
    row("a frame longer than its picture", clip, "frame 0 holds 52 bytes, its picture 48");

    const auto rle = [&](const char* name, std::initializer_list<int> data) {
        Clip c = rleClip();
        c.chunks[1].data = bytes(data);
        row(name, c, "frame 1 draws outside its picture or is cut short");
    };
    rle("RLE8 run past the right edge", {0, 2, 3, 0, 4, 1});
    rle("RLE8 absolute run past the right edge", {0, 2, 4, 0, 0, 3, 1, 1, 1, 0});
    rle("RLE8 run above the top", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    rle("RLE8 line ends above the top", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rle("RLE8 move past the right edge", {0, 2, 7, 0});
    rle("RLE8 move above the top", {0, 2, 0, 5});
    rle("RLE8 move cut short", {0, 2, 1});
    rle("RLE8 absolute run cut short", {0, 5, 1, 1});

    clip = uncompressedClip(8, false);
    clip.chunks.insert(1, {"pc", bytes({255, 2, 0, 0, 1, 2, 3, 0, 1, 2, 3, 0})});
    row("a palette change past colour 255", clip, "a palette change at");
    clip = uncompressedClip(8, false);
    clip.chunks.insert(1, {"pc", bytes({0, 2, 0, 0, 1, 2, 3, 0})});
    row("a palette change cut short", clip, "a palette change at");
    clip = uncompressedClip(8, false);
    clip.chunks.insert(1, {"pc", bytes({0, 0, 0, 0})});
    row("a palette change of all colours without them", clip, "a palette change at");
}

void TestAviReader::refuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);

    QString whyNot;
    QVERIFY(!AviReader::open(file, whyNot));
    QVERIFY2(whyNot.contains(why), qPrintable(whyNot));
}

// Cut at the start of every chunk and after every chunk header: refused as
// it stands, and refused when the file's own length is set to the cut, so
// that the chunks around the cut are the ones that lie.
void TestAviReader::refusesCutFiles()
{
    Clip clip = rleClip();
    clip.chunks.insert(1, {"pc", bytes({1, 1, 0, 0, 10, 20, 30, 0})});
    clip.recLists = 1;
    const QByteArray whole = avifixture::avi(clip);
    QVERIFY(opened(whole));
    const QList<ChunkPlace> places = chunkPlaces(whole);
    QCOMPARE(places.size(), 20); // RIFF, hdrl, avih, strl, strh, strf, movi, six rec lists of one chunk, idx1
    for (const ChunkPlace& place : places) {
        for (const qsizetype cut : {place.at, place.at + 4, place.at + 8}) {
            QByteArray file = whole.first(cut);
            QString whyNot;
            QVERIFY2(!AviReader::open(file, whyNot), qPrintable(QString::number(cut)));
            // A file cut before a chunk of its own level is whole as far as it goes.
            if (place.depth <= 1 || cut < 12)
                continue;
            setSize(file, 0, quint32(cut - 8));
            QVERIFY2(!AviReader::open(file, whyNot), qPrintable(QStringLiteral("%1 with its length set").arg(cut)));
        }
    }
}

void TestAviReader::refusesLyingLengths_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<qint64>("size"); // pastTheEnd: one byte more than the file holds

    for (const char* id : {"RIFF", "hdrl", "avih", "strl", "strh", "strf", "movi", "00db"}) {
        for (const qint64 size : {qint64(0), qint64(0x80000000), qint64(0xffffffff), pastTheEnd})
            QTest::addRow("%s %lld", id, size) << QByteArray(id) << size;
    }
}

void TestAviReader::refusesLyingLengths()
{
    QFETCH(QByteArray, id);
    QFETCH(qint64, size);

    QByteArray file = avifixture::avi(uncompressedClip(24, false));
    const qsizetype at = placeOf(file, id);
    QVERIFY(at >= 0);
    setSize(file, at, quint32(size == pastTheEnd ? file.size() - at - 8 + 1 : size));
    QString whyNot;
    QVERIFY(!AviReader::open(file, whyNot));
}

void TestAviReader::shippedClipsDecodeAsFfmpegDoes_data()
{
    QTest::addColumn<QString>("path");
    const QDir media(QStringLiteral(TAVELIRA_SOURCE_DIR "/media"));
    for (const QString& folder : media.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& file : QDir(media.filePath(folder)).entryList({QStringLiteral("*.avi")}, QDir::Files))
            QTest::newRow(qPrintable(folder + u'/' + file)) << media.filePath(folder + u'/' + file);
    }
}

void TestAviReader::shippedClipsDecodeAsFfmpegDoes()
{
    QFETCH(QString, path);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("no ffmpeg to compare with");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::optional<AviReader> reader = opened(file.readAll());
    QVERIFY(reader);

    QProcess decoder;
    decoder.start(ffmpeg, {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    QVERIFY(decoder.waitForFinished(60000));
    QCOMPARE(decoder.exitCode(), 0);
    const QByteArray expected = decoder.readAllStandardOutput();
    const qsizetype frameBytes = 4 * qsizetype(reader->frameSize().width()) * reader->frameSize().height();
    QCOMPARE(expected.size(), frameBytes * reader->frameCount());
    for (int i = 0; i < reader->frameCount(); ++i) {
        const std::span<const quint32> pixels = reader->frame(i);
        QVERIFY2(std::memcmp(pixels.data(), expected.constData() + i * frameBytes, size_t(frameBytes)) == 0,
                 qPrintable(QString::number(i)));
    }
}

QTEST_GUILESS_MAIN(TestAviReader)
#include "tst_avireader.moc"
