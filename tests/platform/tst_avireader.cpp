// SPDX-License-Identifier: GPL-3.0-or-later
// The clip reader: the frames each kind of clip decodes to, the clips it
// refuses and why, and the shipped clips decoded as FFmpeg decodes them.

#include "media/avireader.h"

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

Clip uncompressedClip(int bitCount, bool topDown, bool padded = true)
{
    Clip clip;
    clip.width = 5;
    clip.height = topDown ? -3 : 3;
    clip.bitCount = bitCount;
    if (bitCount <= 8)
        clip.palette = colours;
    for (const QImage& p : pictures)
        clip.chunks.append({"db", avifixture::dib(p, bitCount, topDown, colours, padded)});
    return clip;
}

// The pictures top row first, each pixel as `pixel` writes it, rows padded to four bytes.
Clip packedClip(int bitCount, quint32 compression, const std::function<QByteArray(QRgb)>& pixel)
{
    Clip clip;
    clip.width = 5;
    clip.height = 3;
    clip.bitCount = bitCount;
    clip.compression = compression;
    for (const QImage& p : pictures) {
        QByteArray frame;
        for (int y = 0; y < p.height(); ++y) {
            QByteArray row;
            for (int x = 0; x < p.width(); ++x)
                row += pixel(p.pixel(x, y));
            row.resize((row.size() + 3) / 4 * 4, '\0');
            frame += row;
        }
        clip.chunks.append({"db", frame});
    }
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

// The first frame of rleClip(), then one drawn over it from `data`.
Clip rleOver(const QByteArray& data)
{
    Clip clip = rleClip();
    clip.chunks = {clip.chunks[0], {"dc", data}};
    return clip;
}

// A pair of YUY2 pixels, and the colours BT.601 makes of it, rounded as
// exact arithmetic rounds them.
struct Yuy2Pair {
    int y0, y1, u, v;
    QRgb first, second;
};
using Yuy2Rows = QList<QList<Yuy2Pair>>; // top row first

Yuy2Pair pairOf(int y, int u, int v, QRgb colour)
{
    return {y, y, u, v, colour, colour};
}

// The pair as the last of a row of odd width: its second Y, outside the picture, at the top of the range.
Yuy2Pair last(Yuy2Pair pair)
{
    pair.y1 = 255;
    return pair;
}

// BT.601's 75 % and 100 % colour bars at 8 bits: white, yellow, cyan, green,
// magenta, red, blue, black. Their levels are whole numbers, so some colours
// come back a level off 191 (255) and 0.
const QList<Yuy2Pair> bars75{
    pairOf(180, 128, 128, qRgb(191, 191, 191)), pairOf(162, 44, 142, qRgb(192, 192, 1)),
    pairOf(131, 156, 44, qRgb(0, 191, 190)),    pairOf(112, 72, 58, qRgb(0, 191, 0)),
    pairOf(84, 184, 198, qRgb(191, 0, 192)),    pairOf(65, 100, 212, qRgb(191, 0, 1)),
    pairOf(35, 212, 114, qRgb(0, 1, 192)),      pairOf(16, 128, 128, qRgb(0, 0, 0)),
};
const QList<Yuy2Pair> bars100{
    pairOf(235, 128, 128, qRgb(255, 255, 255)), pairOf(210, 16, 146, qRgb(255, 255, 0)),
    pairOf(170, 166, 16, qRgb(1, 255, 255)),    pairOf(145, 54, 34, qRgb(0, 255, 1)),
    pairOf(106, 202, 222, qRgb(255, 0, 254)),   pairOf(81, 90, 240, qRgb(254, 0, 0)),
    pairOf(41, 240, 110, qRgb(0, 0, 255)),      pairOf(16, 128, 128, qRgb(0, 0, 0)),
};
// Two Y to a pair, and levels outside BT.601's ranges, clamped.
const QList<Yuy2Pair> pairsAndClamps{
    {16, 235, 128, 128, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    {0, 255, 128, 128, qRgb(0, 0, 0), qRgb(255, 255, 255)},
    {125, 126, 128, 128, qRgb(127, 127, 127), qRgb(128, 128, 128)},
    {180, 35, 128, 128, qRgb(191, 191, 191), qRgb(22, 22, 22)},
    pairOf(235, 255, 255, qRgb(255, 102, 255)),
    pairOf(16, 0, 0, qRgb(0, 154, 0)),
    pairOf(235, 0, 255, qRgb(255, 202, 0)),
    pairOf(16, 255, 0, qRgb(0, 54, 255)),
};

// A YUY2 clip `width` pixels wide, a frame for each list of rows; the frames
// BT.601 makes of it are added to `made`.
Clip yuy2Clip(int width, const QList<Yuy2Rows>& frames, QList<QImage>& made)
{
    Clip clip;
    clip.width = width;
    clip.height = int(frames.front().size());
    clip.bitCount = 16;
    clip.compression = avifixture::fourCc("YUY2");
    for (const Yuy2Rows& rows : frames) {
        QByteArray frame;
        QImage picture(width, clip.height, QImage::Format_RGB32);
        for (int y = 0; y < clip.height; ++y) {
            for (int x = 0; 2 * x < width; ++x) {
                const Yuy2Pair& pair = rows[y][x];
                frame += bytes({pair.y0, pair.u, pair.y1, pair.v});
                picture.setPixel(2 * x, y, pair.first);
                if (2 * x + 1 < width)
                    picture.setPixel(2 * x + 1, y, pair.second);
            }
        }
        clip.chunks.append({"dc", frame});
        made.append(picture);
    }
    return clip;
}

// 5 x 3: three pairs a row, the last of each half outside the picture.
Clip oddYuy2Clip(QList<QImage>& made)
{
    return yuy2Clip(5,
                    {{{bars75[0], bars75[1], last(bars75[2])},
                      {bars75[3], bars75[4], last(bars75[5])},
                      {bars75[6], bars75[7], last(bars100[1])}},
                     {{bars100[7], bars100[6], last(bars100[5])},
                      {bars100[4], bars100[3], last(bars100[2])},
                      {bars100[1], pairsAndClamps[0], last(pairsAndClamps[5])}}},
                    made);
}

QImage imageOf(std::span<const quint32> pixels, QSize size)
{
    return QImage(reinterpret_cast<const uchar*>(pixels.data()), size.width(), size.height(), QImage::Format_RGB32)
        .copy();
}

platform::Result<AviReader> opened(const QByteArray& file)
{
    platform::Result<AviReader> reader = AviReader::open(file);
    if (!reader)
        qWarning("refused: %s", qPrintable(reader.failure().reason()));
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

class AviReaderTest : public QObject {
    Q_OBJECT

private:
    void addWritersForms();
    // Every colour of every pixel within `tolerance` levels of ffmpeg's.
    void expectFfmpegFrames(const QString& ffmpeg, const QString& path, AviReader& reader, int tolerance = 0);

private slots:
    void decodes_data();
    void decodes();
    void decodesAsFfmpegDoes_data() { decodes_data(); }
    void decodesAsFfmpegDoes();
    void frameInterval_data();
    void frameInterval();
    void refuses_data();
    void refuses();
    void refusesCutFiles();
    void refusesLyingLengths_data();
    void refusesLyingLengths();
    void shippedClipsDecodeAsFfmpegDoes_data();
    void shippedClipsDecodeAsFfmpegDoes();
    void ffmpegWrittenClipsDecodeAsFfmpegDoes_data();
    void ffmpegWrittenClipsDecodeAsFfmpegDoes();
};

void AviReaderTest::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QImage>>("frames");
    QTest::addColumn<QString>("ffmpegDiffers"); // why ffmpeg shows other frames, or empty

    for (const int bits : {8, 16, 24, 32}) {
        for (const bool topDown : {false, true}) {
            QTest::addRow("%d bits, %s", bits, topDown ? "top-down" : "bottom-up")
                << avifixture::avi(uncompressedClip(bits, topDown)) << pictures << QString();
        }
    }
    // ffmpeg's frames are the same, but it drops an empty frame (the one before again) and shows the next in its place.
    const QString dropsEmpty = QStringLiteral("ffmpeg drops an empty frame");
    QTest::newRow("RLE8, every escape") << avifixture::avi(rleClip()) << rleFrames << dropsEmpty;

    Clip paletteChange = uncompressedClip(8, false);
    // Colour 0 becomes blue from the second frame on, colour 4 green from the third.
    paletteChange.chunks.insert(1, {"pc", bytes({0, 1, 0, 0, 0, 0, 255, 0})});
    paletteChange.chunks.append({"pc", bytes({4, 1, 0, 0, 0, 255, 0, 0})});
    paletteChange.chunks.append({"db", paletteChange.chunks[2].data});
    const QList<QRgb> blue{qRgb(0, 0, 255), colours[1], colours[2], colours[3], colours[4]};
    const QList<QRgb> blueAndGreen{qRgb(0, 0, 255), colours[1], colours[2], colours[3], qRgb(0, 255, 0)};
    QTest::newRow("palette changes") << avifixture::avi(paletteChange)
                                     << QList<QImage>{pictures[0], picture({"43210", "44444", "00000"}, blue),
                                                      picture({"43210", "44444", "00000"}, blueAndGreen)}
                                     << QString();

    Clip rleChange = rleClip();
    rleChange.chunks.insert(1, {"pc", bytes({1, 1, 0, 0, 10, 20, 30, 0})});
    QList<QImage> rleChanged = rleFrames;
    for (qsizetype i = 1; i < rleChanged.size(); ++i) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                if (rleChanged[i].pixel(x, y) == colours[1])
                    rleChanged[i].setPixel(x, y, qRgb(10, 20, 30));
    }
    QTest::newRow("RLE8, a palette change repaints earlier pixels")
        << avifixture::avi(rleChange) << rleChanged << dropsEmpty;

    Clip unindexed = uncompressedClip(24, false);
    unindexed.index = false;
    unindexed.recLists = 1;
    QTest::newRow("rec lists, no index") << avifixture::avi(unindexed) << pictures << QString();
    unindexed.recLists = AviReader::maxRecDepth;
    QTest::newRow("rec lists nested as deep as allowed") << avifixture::avi(unindexed) << pictures << QString();

    Clip withSound = rleClip();
    withSound.soundFirst = true;
    QTest::newRow("after a sound stream") << avifixture::avi(withSound) << rleFrames << dropsEmpty;

    addWritersForms();
}

// Clips as other writers make them.
void AviReaderTest::addWritersForms()
{
    const auto row = [](const char* name, const Clip& clip, const QList<QImage>& frames, const char* differs = "") {
        QTest::newRow(name) << avifixture::avi(clip) << frames << QString::fromLatin1(differs);
    };
    Clip clip = uncompressedClip(24, false);
    clip.streamed = true;
    clip.index = false;
    clip.statedFrames = 0;
    row("written to a pipe: no lengths, no frame count, no index", clip, pictures);
    for (const qint64 stated : {qint64(0), qint64(1), qint64(3), qint64(0x7fffffff)}) {
        clip = uncompressedClip(24, false);
        clip.statedFrames = stated;
        QTest::addRow("%lld frames stated, 2 present", stated) << avifixture::avi(clip) << pictures << QString();
    }
    for (const int bits : {1, 4, 8, 16, 24}) {
        const QList<QRgb> two{colours[0], colours[4]};
        const QList<QImage> blackAndWhite{picture({"01001", "11010", "00110"}, two),
                                          picture({"10110", "00101", "11001"}, two)};
        for (const bool padded : {true, false}) {
            clip = uncompressedClip(bits, false, padded);
            QList<QImage> frames = pictures;
            if (bits == 1) {
                clip.palette = two;
                clip.chunks.clear();
                for (const QImage& p : blackAndWhite)
                    clip.chunks.append({"db", avifixture::dib(p, 1, false, two, padded)});
                frames = blackAndWhite;
            }
            if (!padded || bits <= 4) { // padded rows at 8 bits and more are above
                QTest::addRow("%d bits, rows %s", bits, padded ? "padded" : "not padded")
                    << avifixture::avi(clip) << frames << QString();
            }
            if (padded && bits >= 16) { // palette rows share out the frame's bytes: spare bytes would shift them
                for (avifixture::Chunk& c : clip.chunks)
                    c.data += QByteArray(3, '\x11');
                QTest::addRow("%d bits, bytes to spare", bits) << avifixture::avi(clip) << frames << QString();
            }
        }
    }

    clip = uncompressedClip(16, false);
    clip.bitCount = 15;
    row("ffmpeg's 15 bits", clip, pictures);
    clip = uncompressedClip(16, false);
    clip.compression = avifixture::bitFields;
    clip.formatExtra = avifixture::words({0xf800, 0x07e0, 0x001f});
    clip.chunks.clear();
    // Colours of five and six bits, widened as five bits of 31 make 255.
    const QList<QRgb> odd{qRgb(0x84, 0x82, 0x08), qRgb(0x08, 0x04, 0x84), qRgb(0xff, 0xff, 0xff)};
    const QList<QImage> oddPictures{picture({"012", "210"}, odd), picture({"111", "000"}, odd)};
    clip.width = 3;
    clip.height = 2;
    for (const QImage& p : oddPictures) {
        QByteArray frame;
        for (int y = p.height() - 1; y >= 0; --y) {
            for (int x = 0; x < p.width(); ++x) {
                const QRgb c = p.pixel(x, y);
                const quint16 v = quint16((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3);
                frame += char(v & 0xff);
                frame += char(v >> 8);
            }
            frame += QByteArray(2, '\0');
        }
        clip.chunks.append({"db", frame});
    }
    row("bit fields, 5-6-5", clip, oddPictures);

    // Red, green and blue in the file's byte order, then an unused byte.
    const auto bytesOf = [](std::initializer_list<int (*)(QRgb)> parts) {
        return [parts](QRgb c) {
            QByteArray b;
            for (const auto part : parts)
                b += char(part(c));
            return b;
        };
    };
    const auto unused = [](QRgb) { return 0x7f; };
    Clip fields = packedClip(32, avifixture::bitFields, bytesOf({qRed, qGreen, qBlue, unused}));
    fields.height = -3;
    fields.formatExtra = avifixture::words({0x0000ff, 0x00ff00, 0xff0000});
    row("bit fields, 32 bits red first", fields, pictures, "ffmpeg reads every bit-field clip as 5-6-5");
    row("RGBA", packedClip(32, avifixture::fourCc("RGBA"), bytesOf({qRed, qGreen, qBlue, unused})), pictures);
    row("raw, 24 bits", packedClip(24, avifixture::fourCc("raw "), bytesOf({qRed, qGreen, qBlue})), pictures);
    row("raw, 32 bits", packedClip(32, avifixture::fourCc("raw "), bytesOf({unused, qRed, qGreen, qBlue})), pictures);
    const auto big555 = [](QRgb c) {
        const int v = (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
        QByteArray b;
        b += char(v >> 8);
        b += char(v & 0xff);
        return b;
    };
    row("raw, 16 bits", packedClip(16, avifixture::fourCc("raw "), big555), pictures);
    clip = packedClip(8, avifixture::fourCc("raw "), [](QRgb c) { return QByteArray(1, char(colours.indexOf(c))); });
    clip.palette = colours;
    row("raw, 8 bits", clip, pictures);
    QList<QRgb> grey;
    for (const int level : {0, 1, 127, 254, 255})
        grey.append(qRgb(level, level, level));
    clip = packedClip(8, avifixture::fourCc("Y800"), [&](QRgb c) { return QByteArray(1, char(qRed(c))); });
    clip.chunks.clear();
    const QList<QImage> greyPictures{picture({"01234", "12340", "23401"}, grey),
                                     picture({"43210", "44444", "00000"}, grey)};
    for (const QImage& p : greyPictures) {
        QByteArray frame;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x)
                frame += char(qRed(p.pixel(x, y)));
            frame += QByteArray(3, '\0');
        }
        clip.chunks.append({"db", frame});
    }
    row("Y800", clip, greyPictures);

    // ffmpeg's own conversion rounds otherwise; ffmpegWrittenClipsDecodeAsFfmpegDoes compares within a bound.
    const char* yuvRounding = "ffmpeg makes RGB of YUV with its own rounding";
    QList<QImage> yuy2Pictures;
    QList<Yuy2Pair> bars75Reversed = bars75;
    std::reverse(bars75Reversed.begin(), bars75Reversed.end());
    clip = yuy2Clip(16, {{bars75, bars100}, {pairsAndClamps, bars75Reversed}}, yuy2Pictures);
    row("YUY2, the colour bars, two Y to a pair, clamped levels", clip, yuy2Pictures, yuvRounding);
    yuy2Pictures.clear();
    clip = oddYuy2Clip(yuy2Pictures);
    row("YUY2, odd width", clip, yuy2Pictures, yuvRounding);
    for (avifixture::Chunk& c : clip.chunks)
        c.data += QByteArray(6, '\x11');
    row("YUY2, bytes to spare", clip, yuy2Pictures, yuvRounding);
    // As many pixels as allowed, at an odd width: each row's last second Y lies past the picture.
    clip = {};
    clip.width = 1025;
    clip.height = 1023;
    clip.bitCount = 16;
    clip.compression = avifixture::fourCc("YUY2");
    clip.chunks = {{"dc", (bytes({126, 128, 126, 128}).repeated(512) + bytes({126, 128, 255, 128})).repeated(1023)}};
    QImage midGrey(1025, 1023, QImage::Format_RGB32);
    midGrey.fill(qRgb(128, 128, 128));
    row("YUY2, as many pixels as allowed", clip, {midGrey}, yuvRounding);

    clip = rleClip();
    clip.compression = avifixture::fourCc("mrle");
    row("mrle", clip, rleFrames, "ffmpeg drops an empty frame");
    // Frame 0 of rleClip() has "111111" at the bottom.
    row("RLE8 run past the right edge", rleOver(bytes({0, 2, 3, 0, 4, 2, 0, 1})),
        {rleFrames[0], picture({"444444", "432133", "234222", "111222"})});
    row("RLE8 absolute run past the right edge", rleOver(bytes({0, 2, 4, 0, 0, 3, 2, 3, 4, 0, 0, 1})),
        {rleFrames[0], picture({"444444", "432133", "234222", "111123"})});
    row("RLE8 runs past the right edge, then the next line", rleOver(bytes({4, 2, 4, 3, 0, 0, 1, 0, 0, 1})),
        {rleFrames[0], picture({"444444", "432133", "034222", "222233"})});
    row("RLE8 an end of line after the top one", rleOver(bytes({2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})),
        {rleFrames[0], picture({"444444", "432133", "234222", "331111"})}, "ffmpeg refuses a line above the top");
    row("RLE8 a run above the top", rleOver(bytes({2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 6, 1})),
        {rleFrames[0], picture({"444444", "432133", "234222", "331111"})}, "ffmpeg refuses a line above the top");
}

void AviReaderTest::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QImage>, frames);

    platform::Result<AviReader> reader = opened(file);
    QVERIFY(reader);
    QCOMPARE(reader->frameSize(), frames.front().size());
    QCOMPARE(reader->frameCount(), frames.size());
    for (int i = 0; i < reader->frameCount(); ++i)
        QCOMPARE(imageOf(reader->frame(i), reader->frameSize()), frames[i]);
    // Back to earlier frames, as the loop does.
    for (int i = reader->frameCount() - 1; i >= 0; --i)
        QCOMPARE(imageOf(reader->frame(i), reader->frameSize()), frames[i]);
}

// Where ffmpeg plays a clip, it shows the same frames.
void AviReaderTest::decodesAsFfmpegDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QImage>, frames);
    QFETCH(QString, ffmpegDiffers);
    if (!ffmpegDiffers.isEmpty())
        QSKIP(qPrintable(ffmpegDiffers));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("no ffmpeg to compare with");

    QTemporaryDir dir;
    QFile clip(dir.filePath(QStringLiteral("clip.avi")));
    QVERIFY(clip.open(QIODevice::WriteOnly) && clip.write(file) == file.size());
    clip.close();
    platform::Result<AviReader> reader = opened(file);
    QVERIFY(reader);
    expectFfmpegFrames(ffmpeg, clip.fileName(), *reader);
}

void AviReaderTest::frameInterval_data()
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

void AviReaderTest::frameInterval()
{
    QFETCH(quint32, rate);
    QFETCH(quint32, scale);
    QFETCH(quint32, microseconds);
    QFETCH(int, interval);

    Clip clip = uncompressedClip(24, false);
    clip.rate = rate;
    clip.scale = scale;
    clip.microsecondsPerFrame = microseconds;
    const platform::Result<AviReader> reader = opened(avifixture::avi(clip));
    QVERIFY(reader);
    QCOMPARE(reader->frameInterval(), interval);
}

void AviReaderTest::refuses_data()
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
    row("bit fields without their masks", clip, "the bit fields are missing");
    clip = uncompressedClip(24, false);
    clip.bitCount = 2;
    row("2 bits", clip, "unknown coding");
    clip = uncompressedClip(24, false);
    clip.compression = avifixture::fourCc("YUY2");
    row("YUY2 at 24 bits", clip, "unknown coding");
    clip = rleClip();
    clip.bitCount = 4;
    clip.compression = avifixture::fourCc("mrle");
    row("mrle at 4 bits", clip, "unknown coding");
    clip = uncompressedClip(16, false);
    clip.compression = avifixture::bitFields;
    clip.formatExtra = avifixture::words({0xf800, 0x0fe0, 0x001f});
    row("overlapping bit fields", clip, "bit fields 0000f800 00000fe0 0000001f");
    clip.formatExtra = avifixture::words({0xf800, 0x0760, 0x001f});
    row("bit fields with a gap", clip, "bit fields 0000f800 00000760 0000001f");
    clip.formatExtra = avifixture::words({0x1f0000, 0x07e0, 0x001f});
    row("bit fields past the pixel", clip, "bit fields 001f0000 000007e0 0000001f");
    clip.formatExtra = avifixture::words({0, 0x07e0, 0x001f});
    row("an empty bit field", clip, "bit fields 00000000 000007e0 0000001f");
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
    clip.chunks[1].data.chop(4); // short of the unpadded 45 bytes
    row("a frame short of its picture", clip, "frame 1 holds 44 bytes, its picture 45");
    clip = uncompressedClip(4, false);
    clip.chunks[0].data = QByteArray(8, '\0');
    row("a 4-bit frame short of its picture", clip, "frame 0 holds 8 bytes, its picture 9");
    clip = uncompressedClip(8, false);
    clip.palette = QList<QRgb>(17, 0);
    clip.bitCount = 4;
    row("17 colours at 4 bits", clip, "a palette of 17 colours");
    QList<QImage> yuy2Pictures;
    clip = oddYuy2Clip(yuy2Pictures);
    clip.chunks[1].data.chop(1);
    row("a YUY2 frame short of its picture", clip, "frame 1 holds 35 bytes, its picture 36");
    // Two bytes a pixel, but a row of odd width takes a whole last pair.
    clip.chunks[1].data.chop(5);
    row("a YUY2 frame of odd width short of its last pairs", clip, "frame 1 holds 30 bytes, its picture 36");
    clip = oddYuy2Clip(yuy2Pictures);
    clip.width = 1025;
    clip.height = 1024;
    row("YUY2, more pixels than the limit", clip, "larger than 1048576 pixels");

    const auto rle = [&](const char* name, std::initializer_list<int> data) {
        Clip c = rleClip();
        c.chunks[1].data = bytes(data);
        row(name, c, "frame 1 draws outside its picture or is cut short");
    };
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

void AviReaderTest::refuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);

    const platform::Result<AviReader> reader = AviReader::open(file);
    QVERIFY(!reader);
    QVERIFY2(reader.failure().reason().contains(why), qPrintable(reader.failure().reason()));
}

// Cut at the start of every chunk and after every chunk header: refused as
// it stands, and refused when the file's own length is set to the cut, so
// that the chunks around the cut are the ones that lie.
void AviReaderTest::refusesCutFiles()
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
            QVERIFY2(!AviReader::open(file), qPrintable(QString::number(cut)));
            // A file cut before a chunk of its own level is whole as far as it goes.
            if (place.depth <= 1 || cut < 12)
                continue;
            setSize(file, 0, quint32(cut - 8));
            QVERIFY2(!AviReader::open(file), qPrintable(QStringLiteral("%1 with its length set").arg(cut)));
        }
    }
}

void AviReaderTest::refusesLyingLengths_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<qint64>("size"); // pastTheEnd: one byte more than the file holds

    for (const char* id : {"RIFF", "hdrl", "avih", "strl", "strh", "strf", "movi", "00db"}) {
        for (const qint64 size : {qint64(0), qint64(0x80000000), qint64(0xffffffff), pastTheEnd}) {
            // The streamed length of RIFF and movi: to the end of the file.
            if (size != 0xffffffff || (strcmp(id, "RIFF") != 0 && strcmp(id, "movi") != 0))
                QTest::addRow("%s %lld", id, size) << QByteArray(id) << size;
        }
    }
}

void AviReaderTest::refusesLyingLengths()
{
    QFETCH(QByteArray, id);
    QFETCH(qint64, size);

    QByteArray file = avifixture::avi(uncompressedClip(24, false));
    const qsizetype at = placeOf(file, id);
    QVERIFY(at >= 0);
    setSize(file, at, quint32(size == pastTheEnd ? file.size() - at - 8 + 1 : size));
    QVERIFY(!AviReader::open(file));
}

void AviReaderTest::shippedClipsDecodeAsFfmpegDoes_data()
{
    QTest::addColumn<QString>("path");
    const QDir media(QStringLiteral(TAVELIRA_SOURCE_DIR "/media"));
    for (const QString& folder : media.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& file : QDir(media.filePath(folder)).entryList({QStringLiteral("*.avi")}, QDir::Files))
            QTest::newRow(qPrintable(folder + u'/' + file)) << media.filePath(folder + u'/' + file);
    }
}

void AviReaderTest::shippedClipsDecodeAsFfmpegDoes()
{
    QFETCH(QString, path);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("no ffmpeg to compare with");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    platform::Result<AviReader> reader = opened(file.readAll());
    QVERIFY(reader);

    expectFfmpegFrames(ffmpeg, path, *reader);
}

void AviReaderTest::ffmpegWrittenClipsDecodeAsFfmpegDoes_data()
{
    QTest::addColumn<QStringList>("options"); // of the output
    QTest::addColumn<bool>("toPipe");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tolerance"); // levels of each colour

    // An odd frame size, so that rows need padding.
    const auto row =
        [](const char* name, const char* pixelFormat, bool toPipe = false, QSize size = {61, 47}, int tolerance = 0) {
        const QString scale = QStringLiteral("scale=%1:%2").arg(size.width()).arg(size.height());
        QTest::newRow(name) << QStringList{"-vf", scale, "-c:v", "rawvideo", "-pix_fmt", pixelFormat} << toPipe << size
                            << tolerance;
    };
    row("24 bits to a pipe", "bgr24", true);
    row("8 bits to a pipe", "pal8", true);
    row("8 bits, rows not padded", "pal8");
    row("16 bits, rows not padded", "rgb555le");
    row("15 bits", "bgr555le");
    row("32 bits", "bgra");
    row("RGBA", "rgba");
    row("Y800", "gray");
    row("1 bit", "monob");
    // ffmpeg rounds BT.601 its own way: on this clip up to 3 levels, 0.89 on
    // average. At an odd width it blends each pixel's U and V with its
    // neighbours' instead of sharing them by pairs, so the clip is of an even width.
    row("YUY2", "yuyv422", false, {62, 47}, 3);
}

// The first shipped clip written anew by ffmpeg.
void AviReaderTest::ffmpegWrittenClipsDecodeAsFfmpegDoes()
{
    QFETCH(QStringList, options);
    QFETCH(bool, toPipe);
    QFETCH(QSize, size);
    QFETCH(int, tolerance);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("no ffmpeg to compare with");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.avi"));
    QProcess writer;
    if (toPipe)
        writer.setStandardOutputFile(path);
    writer.start(ffmpeg, QStringList{"-v", "error", "-i", QStringLiteral(TAVELIRA_SOURCE_DIR "/media/Delo/d.avi")}
                             + options + QStringList{"-f", "avi", toPipe ? QStringLiteral("-") : path});
    QVERIFY(writer.waitForFinished(60000));
    QCOMPARE(writer.exitCode(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    platform::Result<AviReader> reader = opened(file.readAll());
    QVERIFY(reader);
    QCOMPARE(reader->frameSize(), size);
    expectFfmpegFrames(ffmpeg, path, *reader, tolerance);
}

void AviReaderTest::expectFfmpegFrames(const QString& ffmpeg, const QString& path, AviReader& reader, int tolerance)
{
    QProcess decoder;
    decoder.start(ffmpeg, {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
    QVERIFY(decoder.waitForFinished(60000));
    QCOMPARE(decoder.exitCode(), 0);
    QCOMPARE(decoder.readAllStandardError(), QByteArray());
    const QByteArray expected = decoder.readAllStandardOutput();
    const qsizetype framePixels = qsizetype(reader.frameSize().width()) * reader.frameSize().height();
    QCOMPARE(expected.size(), 4 * framePixels * reader.frameCount());
    for (int i = 0; i < reader.frameCount(); ++i) {
        const std::span<const quint32> pixels = reader.frame(i);
        // ffmpeg takes a 32-bit pixel's fourth byte for its alpha; the game's clips are opaque.
        const auto near = [&](qsizetype p) {
            const quint32 ours = pixels[size_t(p)];
            const quint32 theirs = qFromLittleEndian<quint32>(expected.constData() + 4 * (i * framePixels + p))
                                   | 0xff000000u;
            return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
                return std::abs(int(ours >> shift & 0xff) - int(theirs >> shift & 0xff)) <= tolerance;
            });
        };
        qsizetype p = 0;
        while (p < framePixels && near(p))
            ++p;
        QVERIFY2(p == framePixels, qPrintable(QStringLiteral("frame %1, pixel %2").arg(i).arg(p)));
    }
}

QTEST_GUILESS_MAIN(AviReaderTest)
#include "tst_avireader.moc"
