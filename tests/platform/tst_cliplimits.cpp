// SPDX-License-Identifier: GPL-3.0-or-later
// What a hostile clip file may cost: each is opened, and played where it
// opens, in a child process of its own, whose peak memory is compared with a
// child that opened a small clip.
// Run as `tst_cliplimits --open-clip PATH FRAMES` it is that child, showing
// FRAMES frames of what opens: it prints
// "opened" or the error, then its peak memory in kilobytes and the
// milliseconds the open took.

#include "system/errors.h"
#include "widgets/animate.h"

#include "avifixture.h"
#include "clipticks.h"
#include "fixturefile.h"
#include "peakmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using avifixture::Clip;

namespace {

// The most a hostile clip may add to the player's peak memory.
constexpr qint64 boundKilobytes = 48 * 1024;

int openClip(const QString& path, int framesToShow)
{
    platform::TAnimate clip;
    QElapsedTimer clock;
    clock.start();
    QString result = QStringLiteral("opened");
    try {
        clip.setFileName(path);
    } catch (const platform::Exception& e) {
        result = e.message();
    }
    const qint64 milliseconds = clock.elapsed();
    if (clip.isOpen()) {
        // Played as the clip's timer plays it, one tick a frame.
        clip.setActive(true);
        for (int i = 1; i < framesToShow; ++i)
            clipticks::tick(clip);
    }
    std::printf("%s\t%lld\t%lld\n", qPrintable(result), peakmemory::ownPeakKilobytes(), milliseconds);
    return 0;
}

struct ChildResult {
    QString result;
    qint64 peakKilobytes = 0;
    qint64 milliseconds = 0;
};

ChildResult openInChild(const QString& path, int framesToShow)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-clip"), path, QString::number(framesToShow)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return {QStringLiteral("child failed: ") + child.readAllStandardError(), 0, 0};
    const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u'\t');
    if (fields.size() != 3)
        return {QStringLiteral("child said: ") + fields.join(u' '), 0, 0};
    return {fields[0], fields[1].toLongLong(), fields[2].toLongLong()};
}

// RLE8 frames of 1280 x 720: the first all colour 1, the others nothing new.
Clip largeRleClip(int frames)
{
    Clip clip;
    clip.width = 1280;
    clip.height = 720;
    clip.bitCount = 8;
    clip.compression = avifixture::rle8;
    clip.palette = {qRgb(0, 0, 0), qRgb(200, 30, 30)};
    QByteArray full;
    for (int y = 0; y < clip.height; ++y) {
        for (int x = 0; x < clip.width; x += 128)
            full += QByteArray("\x80\x01", 2);
        full += QByteArray("\x00\x00", 2);
    }
    clip.chunks.append({"dc", full});
    for (int i = 1; i < frames; ++i)
        clip.chunks.append({"dc", QByteArray("\x00\x01", 2)});
    return clip;
}

} // namespace

class ClipLimitsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileClipsStayBounded_data();
    void hostileClipsStayBounded();

private:
    QTemporaryDir dir_;
    ChildResult baseline_;
};

void ClipLimitsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));

    QImage small(120, 150, QImage::Format_RGB32);
    small.fill(Qt::magenta);
    writeFixture("small.avi", avifixture::uncompressedAvi({small, small}, 12));

    // Uncompressed 1280 x 720 frames at 24 bits: the file as long as the
    // frame count says, its frames past the first left as holes.
    for (const int frames : {600, 2400}) {
        QImage first(1280, 720, QImage::Format_RGB32);
        first.fill(Qt::darkGreen);
        Clip clip;
        clip.width = 1280;
        clip.height = 720;
        clip.chunks.append({"db", avifixture::dib(first, 24, false)});
        clip.statedFrames = frames;
        const QString name = QStringLiteral("uncompressed%1.avi").arg(frames);
        writeFixture(name, avifixture::avi(clip));
        QFile file(name);
        QVERIFY(file.resize(qint64(frames) * 1280 * 720 * 3));
    }
    writeFixture("rle2400.avi", avifixture::avi(largeRleClip(2400)));
    Clip lying = largeRleClip(3);
    lying.statedFrames = 0x7fffffff;
    writeFixture("lyingcount.avi", avifixture::avi(lying));
    Clip huge = largeRleClip(600);
    huge.width = 30000;
    huge.height = 30000;
    writeFixture("hugeframe.avi", avifixture::avi(huge));

    baseline_ = openInChild("small.avi", 2);
    QCOMPARE(baseline_.result, QStringLiteral("opened"));
    QVERIFY(baseline_.peakKilobytes > 0);
}

void ClipLimitsTest::hostileClipsStayBounded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");

    QTest::newRow("1280 x 720, 600 uncompressed frames") << "uncompressed600.avi"
                                                         << "Cannot open AVI";
    QTest::newRow("1280 x 720, 2400 uncompressed frames") << "uncompressed2400.avi"
                                                          << "Cannot open AVI";
    QTest::newRow("30000 x 30000, 600 RLE8 frames") << "hugeframe.avi"
                                                    << "Cannot open AVI";
    // The frames present are played, whatever the header says.
    QTest::newRow("a frame count of 2147483647, 3 frames present") << "lyingcount.avi"
                                                                   << "opened";
    QTest::newRow("1280 x 720, 2400 RLE8 frames, 300 shown") << "rle2400.avi"
                                                             << "opened";
}

void ClipLimitsTest::hostileClipsStayBounded()
{
    QFETCH(QString, path);
    QFETCH(QString, result);

    const ChildResult child = openInChild(path, 300);
    QCOMPARE(child.result, result);
    const qint64 added = child.peakKilobytes - baseline_.peakKilobytes;
    qInfo("%s: %lld ms to open, peak %lld kB, %lld kB above a small clip", qPrintable(path), child.milliseconds,
          child.peakKilobytes, added);
    QVERIFY2(added < boundKilobytes, qPrintable(QString::number(added)));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--open-clip") == 0)
        return openClip(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    ClipLimitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cliplimits.moc"
