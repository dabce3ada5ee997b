// SPDX-License-Identifier: GPL-3.0-or-later
// The clip player: which clips open and which are refused (and why, in the
// log), the clip's background made transparent over the window beneath, the
// endless loop, Stop resting on the first frame, and a new name or Active
// while a clip plays or after an open failed.
#include "system/errors.h"
#include "widgets/animate.h"

#include "avifixture.h"
#include "clipticks.h"
#include "fixturefile.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

using platform::TAnimate;

namespace {

// Both colours are opaque and clearly apart, so a pixel read back tells figure, background and
// what lies beneath from one another.
const QColor background(40, 160, 90);
const QColor figure(200, 30, 30);

// The figure of frame i: a 4 × 4 square near the top, two pixels further right each frame.
QRect squareOf(int i)
{
    // Frame 0 covers x 1 to 4 and frame 4 covers x 9 to 12, both at y 1 to 4. Row 0 and column 0
    // stay background in every frame.
    return QRect(1 + 2 * i, 1, 4, 4);
}

QList<QImage> movingSquare(QSize size, int frameCount)
{
    QList<QImage> frames;
    for (int i = 0; i < frameCount; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(background);
        // The temporary painter ends with this statement, so the drawing is finished before the
        // frame is appended and the image goes away.
        QPainter(&frame).fillRect(squareOf(i), figure);
        frames.append(frame);
    }
    return frames;
}

using clipticks::tick;

// The frame shown now and after each of `ticks` ticks.
QList<int> framesShown(TAnimate& clip, int ticks)
{
    // The frame before any tick comes first, so the list holds `ticks` + 1 entries.
    QList<int> shown{clip.currentFrame()};
    for (int i = 0; i < ticks; ++i) {
        tick(clip);
        shown.append(clip.currentFrame());
    }
    return shown;
}

// Leaves the clip playing on frame 1, so that a later check can tell a return to frame 0 from a
// clip left alone.
void playUntilPastFirstFrame(TAnimate& clip)
{
    clip.setActive(true);
    tick(clip);
    // A failure here marks the test failed but returns from this helper alone; the calling test
    // runs on.
    QCOMPARE(clip.currentFrame(), 1);
}

// Global because a Qt message handler is a plain function and cannot capture a test's variables.
QStringList clipLog;

void keepClipLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // QByteArray makes this a comparison of the text, where two char pointers would compare
    // addresses. Messages of other categories are dropped while the handler is installed.
    if (QByteArray(context.category) == "tavelira.media.clip")
        clipLog.append(message);
}

// Turns the outcome of a step into text that one QCOMPARE can check. A step that throws nothing
// gives "no error", which matches no expected message; exceptions of other types pass through.
QString openError(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

} // namespace

// Qt Test runs initTestCase first and skips the tests if it fails. Each test then makes its own
// TAnimate, so they share just the fixture files and the parent window.
class AnimateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void opensClip_data();
    void opensClip();
    void makesBackgroundTransparent();
    void windowBeneathShowsThrough();

    void failedOpenLeavesNoClip_data();
    void failedOpenLeavesNoClip();
    void activeReopensNameAfterFailedOpen();
    void activeWithoutFileFails();
    void logsWhyOpenFailed_data();
    void logsWhyOpenFailed();

    void playsInEndlessLoop();
    void stopRestsOnFirstFrame_data();
    void stopRestsOnFirstFrame();
    void stopWithoutClipDoesNothing();
    void playingClipKeepsPlaying_data();
    void playingClipKeepsPlaying();
    void newNameWhilePlayingOpensIt();

private:
    // The working directory during the tests, which is what the relative clip names are resolved
    // against.
    QTemporaryDir dir_;
    QWidget window_;
};

void AnimateTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Must come before the fixtures are written, as they and the clip names in the tests are
    // relative paths.
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QByteArray clip = avifixture::uncompressedAvi(movingSquare({16, 12}, 5), 10);
    writeFixture("Delo/d.avi", clip);
    writeFixture("Voev/v.avi", avifixture::uncompressedAvi(movingSquare({8, 6}, 3), 25));
    writeFixture("Bad/notes.avi", "These are notes, not a clip.\n");
    writeFixture("Bad/empty.avi", {});
    // 200 bytes end inside the video stream's format, before any frame, while the RIFF header
    // still states the full length.
    writeFixture("Bad/truncated.avi", clip.left(200));
    QVERIFY(QDir().mkpath("Bad/folder.avi"));
    // Opening a pipe for plain reading waits for a writer, and there is none here: a player that
    // did so would hang instead of failing.
    QCOMPARE(::mkfifo("Bad/pipe.avi", 0600), 0);
    // Reading /dev/zero never reaches an end, so this clip has to be refused without reading it
    // whole.
    QVERIFY(QFile::link("/dev/zero", "Bad/zero.avi"));
    QFile large("Bad/large.avi");
    QVERIFY(large.open(QIODevice::WriteOnly) && large.write(clip) == clip.size());
    // The file begins with a good clip and is one byte over the limit, so its size is the reason
    // to refuse it.
    QVERIFY(large.resize(platform::AviReader::maxFileBytes + 1));
    window_.resize(798, 534);
}

void AnimateTest::opensClip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("interval");

    QTest::newRow("10 fps") << "Delo\\d.avi" << QSize(16, 12) << 5 << 100;
    // The file on disk is Voev/v.avi, so the lookup has to ignore letter case and take backslashes
    // as separators. At 25 frames a second the interval is 1000 / 25 = 40 ms.
    QTest::newRow("25 fps, other case") << "VOEV\\V.AVI" << QSize(8, 6) << 3 << 40;
}

void AnimateTest::opensClip()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, frames);
    QFETCH(int, interval);

    TAnimate clip(&window_);
    // Larger than either clip, so the geometry check below shows that opening shrinks the widget
    // to the frame and leaves its top left corner in place.
    clip.setGeometry(600, 0, 185, 233);
    clip.setFileName(path);
    QVERIFY(clip.isOpen());
    QCOMPARE(clip.FileName(), path);
    QCOMPARE(clip.frameSize(), size);
    QCOMPARE(clip.geometry(), QRect(QPoint(600, 0), size));
    QCOMPARE(clip.frameCount(), frames);
    QCOMPARE(clip.frameInterval(), interval);
    QCOMPARE(clip.currentFrame(), 0);
    QVERIFY(!clip.Active());
}

void AnimateTest::makesBackgroundTransparent()
{
    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    for (int i = 0; i < clip.frameCount(); ++i) {
        const QImage frame = clip.frame(i);
        QCOMPARE(frame.size(), QSize(16, 12));
        // rgb() carries full alpha, so this also checks that the figure stayed opaque.
        QCOMPARE(frame.pixel(squareOf(i).topLeft()), figure.rgb());
        QCOMPARE(frame.pixel(squareOf(i).bottomRight()), figure.rgb());
        QCOMPARE(qAlpha(frame.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(frame.pixel(15, 11)), 0);
        // The pixel just right of the square: x 5 in frame 0, x 13 in frame 4, still inside the 16
        // wide frame. It shows that transparency starts right at the figure's edge.
        QCOMPARE(qAlpha(frame.pixel(squareOf(i).right() + 1, 1)), 0);
    }
}

void AnimateTest::windowBeneathShowsThrough()
{
    QWidget beneath;
    beneath.resize(40, 30);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::blue);
    beneath.setPalette(palette);
    // Without this the window would not paint its blue, and there would be nothing known to see
    // through the clip.
    beneath.setAutoFillBackground(true);
    TAnimate clip(&beneath);
    clip.move(10, 5);
    clip.setFileName("Delo\\d.avi");

    QImage shot(beneath.size(), QImage::Format_ARGB32);
    beneath.render(&shot);
    QCOMPARE(shot.pixel(10, 5), QColor(Qt::blue).rgb());
    // The centre of square 0 is (2, 2) in the clip, so (12, 7) in the window.
    QCOMPARE(shot.pixel(QPoint(10, 5) + squareOf(0).center()), figure.rgb());
    // x 26 is the first column to the right of the clip.
    QCOMPARE(shot.pixel(10 + 16, 5), QColor(Qt::blue).rgb());

    // The next frame drawn where the first was, the first's square gone.
    clip.setActive(true);
    tick(clip);
    beneath.render(&shot);
    // (6, 4) in the clip belongs to square 1 and lies outside square 0, which ends at x 4; the
    // next check takes (1, 1), which belongs to square 0 alone.
    QCOMPARE(shot.pixel(QPoint(10, 5) + squareOf(1).bottomRight()), figure.rgb());
    QCOMPARE(shot.pixel(QPoint(10, 5) + squareOf(0).topLeft()), QColor(Qt::blue).rgb());
}

void AnimateTest::failedOpenLeavesNoClip_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("missing") << "Delo\\missing.avi";
    QTest::newRow("missing folder") << "Nowhere\\d.avi";
    QTest::newRow("text") << "Bad\\notes.avi";
    QTest::newRow("empty") << "Bad\\empty.avi";
    QTest::newRow("truncated") << "Bad\\truncated.avi";
    QTest::newRow("folder") << "Bad\\folder.avi";
    QTest::newRow("named pipe") << "Bad\\pipe.avi";
    QTest::newRow("link to /dev/zero") << "Bad\\zero.avi";
    QTest::newRow("larger than the limit") << "Bad\\large.avi";
}

void AnimateTest::failedOpenLeavesNoClip()
{
    QFETCH(QString, path);

    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    // The clip is playing when the second open fails, so the checks below show that the failure
    // closes it and stops it, yet keeps the earlier name.
    playUntilPastFirstFrame(clip);
    QCOMPARE(openError([&] { clip.setFileName(path); }), QStringLiteral("Cannot open AVI"));
    QCOMPARE(clip.FileName(), QStringLiteral("Delo\\d.avi"));
    QVERIFY(!clip.isOpen());
    QVERIFY(!clip.Active());
    // A default QSize is invalid (-1 x -1), which differs from an empty frame of 0 x 0.
    QCOMPARE(clip.frameSize(), QSize());
}

void AnimateTest::activeReopensNameAfterFailedOpen()
{
    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    QVERIFY_THROWS_EXCEPTION(platform::Exception, clip.setFileName("Bad\\notes.avi"));
    // The name kept from the first open is opened again here: five frames are those of d.avi.
    clip.setActive(true);
    QVERIFY(clip.isOpen());
    QVERIFY(clip.Active());
    QCOMPARE(clip.frameCount(), 5);
}

void AnimateTest::activeWithoutFileFails()
{
    TAnimate clip;
    // With no name ever set, activating still tries to open and ends in the same error as a bad
    // file.
    QCOMPARE(openError([&] { clip.setActive(true); }), QStringLiteral("Cannot open AVI"));
    QVERIFY(!clip.isOpen());
    QVERIFY(!clip.Active());
}

void AnimateTest::logsWhyOpenFailed_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");

    // In the "off" rows `why` is empty and unused: the test expects no message at all and returns
    // early.
    QTest::newRow("off") << false << "Bad\\notes.avi"
                         << "";
    QTest::newRow("off, missing") << false << "Delo\\missing.avi"
                                  << "";
    QTest::newRow("no clip") << true << "Bad\\notes.avi"
                             << "not a RIFF AVI file";
    QTest::newRow("missing") << true << "Delo\\missing.avi"
                             << "No such file or directory";
    QTest::newRow("named pipe") << true << "Bad\\pipe.avi"
                                << "not a regular file";
    QTest::newRow("larger than the limit") << true << "Bad\\large.avi"
                                           << "larger than 16777216 bytes";
    QTest::newRow("truncated") << true << "Bad\\truncated.avi"
                               << "shorter than its RIFF header says";
}

void AnimateTest::logsWhyOpenFailed()
{
    QFETCH(bool, switchedOn);
    QFETCH(QString, path);
    QFETCH(QString, why);

    if (switchedOn)
        QLoggingCategory::setFilterRules(QStringLiteral("tavelira.media.clip.info=true"));
    clipLog.clear();
    // Installed around the open alone and put back before the checks, as a failing check returns
    // at once and would leave it in place. openError catches the player's exception, so the
    // restoring lines are reached.
    const QtMessageHandler previous = qInstallMessageHandler(keepClipLog);
    TAnimate clip;
    const QString error = openError([&] { clip.setFileName(path); });
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(error, QStringLiteral("Cannot open AVI"));
    if (!switchedOn) {
        QCOMPARE(clipLog, QStringList());
        return;
    }
    QCOMPARE(clipLog.size(), 1);
    QVERIFY2(clipLog[0].contains(why), qPrintable(clipLog[0]));
    // QFileInfo splits at forward slashes here, so the backslashes are replaced first:
    // Bad\pipe.avi gives pipe.avi.
    QVERIFY2(clipLog[0].contains(QFileInfo(path.replace(u'\\', u'/')).fileName()), qPrintable(clipLog[0]));
}

void AnimateTest::playsInEndlessLoop()
{
    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    clip.setActive(true);
    QVERIFY(clip.Active());
    QCOMPARE(clip.frameInterval(), 100);
    // Eleven ticks over five frames pass the end twice, so the step from 4 to 0 is seen to repeat.
    QCOMPARE(framesShown(clip, 11), QList<int>({0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
}

void AnimateTest::stopRestsOnFirstFrame_data()
{
    QTest::addColumn<bool>("byStop");

    QTest::newRow("Stop") << true;
    QTest::newRow("Active := false") << false;
}

void AnimateTest::stopRestsOnFirstFrame()
{
    QFETCH(bool, byStop);

    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    playUntilPastFirstFrame(clip);
    if (byStop)
        clip.Stop();
    else
        clip.setActive(false);
    QVERIFY(!clip.Active());
    QVERIFY(clip.isOpen());
    QCOMPARE(clip.currentFrame(), 0);
    QVERIFY(!clip.Active());

    clip.setActive(true);
    QVERIFY(clip.Active());
    // Playing again starts from frame 0 and not from frame 1, where the clip was stopped.
    QCOMPARE(framesShown(clip, 2), QList<int>({0, 1, 2}));
}

void AnimateTest::stopWithoutClipDoesNothing()
{
    TAnimate clip;
    clip.Stop();
    QVERIFY(!clip.isOpen());
    QVERIFY(!clip.Active());
    QCOMPARE(clip.FileName(), QString());
}

void AnimateTest::playingClipKeepsPlaying_data()
{
    // Each row carries the step itself, so both go through the same checks.
    QTest::addColumn<std::function<void(TAnimate&)>>("step");

    // A name that differs in letter case alone counts as the same clip: it is not reopened, and
    // the first spelling stays in FileName.
    QTest::newRow("same name, other case")
        << std::function<void(TAnimate&)>([](TAnimate& c) { c.setFileName("DELO\\D.AVI"); });
    QTest::newRow("Active := true") << std::function<void(TAnimate&)>([](TAnimate& c) { c.setActive(true); });
}

void AnimateTest::playingClipKeepsPlaying()
{
    QFETCH(std::function<void(TAnimate&)>, step);

    TAnimate clip;
    clip.setFileName("Delo\\d.avi");
    playUntilPastFirstFrame(clip);
    // This is frame 1, so a restart by the step would show as 0.
    const int frame = clip.currentFrame();
    step(clip);
    QVERIFY(clip.Active());
    QCOMPARE(clip.currentFrame(), frame);
    QCOMPARE(clip.FileName(), QStringLiteral("Delo\\d.avi"));
}

void AnimateTest::newNameWhilePlayingOpensIt()
{
    TAnimate clip(&window_);
    clip.move(600, 0);
    clip.setFileName("Delo\\d.avi");
    playUntilPastFirstFrame(clip);
    clip.setFileName("Voev\\v.avi");
    // Unlike the same name given again, a different one stops the playing; the new clip waits on
    // its first frame.
    QVERIFY(!clip.Active());
    QCOMPARE(clip.FileName(), QStringLiteral("Voev\\v.avi"));
    QCOMPARE(clip.frameCount(), 3);
    QCOMPARE(clip.currentFrame(), 0);
    // The position set by move() stays, while the size follows the new clip, from 16 x 12 to 8 x
    // 6.
    QCOMPARE(clip.geometry(), QRect(600, 0, 8, 6));
}

// The macro creates the QApplication before the test object, which the QWidget member needs; the
// guiless form would not do.
QTEST_MAIN(AnimateTest)
#include "tst_animate.moc"
