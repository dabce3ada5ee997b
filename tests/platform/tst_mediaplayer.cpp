// SPDX-License-Identifier: GPL-3.0-or-later
// The sound player: sounds that fail to open leave none, names in any letter
// case, Play only on an open sound and again after its end, other players left
// alone, the device closed while idle, the formats it plays and the hostile
// files it refuses, its diagnostics only when switched on, ALSA's too, silence
// without SDL, and an end at once while the sound server hangs or the device
// closes.
#include "heldsound.h"
#include "media/mediaplayer.h"
#include "system/errors.h"

#include "fixturefile.h"
#include "peakmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::HeldSoundOutput;
using platform::TMediaPlayer;

namespace {

struct WaveFormat {
    quint16 tag; // 1 PCM, 3 floating point
    quint16 channels;
    quint32 rate;
    quint16 bitsPerSample;
};

// A WAV file of `data` whose data chunk says it holds `declaredBytes`.
QByteArray waveFile(const WaveFormat& format, const QByteArray& data, quint32 declaredBytes)
{
    QByteArray bytes;
    const auto word = [&](quint32 v, int size) {
        const quint32 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&le), size);
    };
    const quint16 frameBytes = quint16(format.channels * format.bitsPerSample / 8);
    bytes += "RIFF";
    word(36 + quint32(data.size()), 4);
    bytes += "WAVEfmt ";
    word(16, 4);
    word(format.tag, 2);
    word(format.channels, 2);
    word(format.rate, 4);
    word(format.rate * frameBytes, 4);
    word(frameBytes, 2);
    word(format.bitsPerSample, 2);
    bytes += "data";
    word(declaredBytes, 4);
    return bytes + data;
}

QByteArray waveFile(const WaveFormat& format, int milliseconds)
{
    const qsizetype bytes = qsizetype(format.rate) * milliseconds / 1000 * format.channels * format.bitsPerSample / 8;
    // Low bytes of every sample: quiet in any format.
    const QByteArray data = QByteArray("\x10\x01", 2).repeated(bytes / 2);
    return waveFile(format, data, quint32(data.size()));
}

// 8-bit mono PCM at 8000 samples a second: a quiet square wave.
QByteArray wav(int milliseconds)
{
    QByteArray data;
    for (int i = 0; i < 8 * milliseconds; ++i)
        data.append(char(i / 20 % 2 ? 0x88 : 0x78));
    return waveFile({1, 1, 8000, 8}, data, quint32(data.size()));
}

void open(TMediaPlayer& player, const QString& path)
{
    player.setFileName(path);
    player.Open();
}

QString deviceError(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::EMCIDeviceError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// The sounds play in real time on SDL's own thread, so every check that a
// sound still plays holds the output still first (HeldSoundOutput), and a
// wait for a sound's end may last as long as a busy machine needs.
const QString longSound = QStringLiteral("Audio\\Del1.WAV");   // 20 s
const QString shortSound = QStringLiteral("Audio\\nedur.wav"); // 2 s
constexpr int endWaitMs = 60000;

// Set for a child run of this program: the file it opens, and nothing else.
constexpr char childOpens[] = "TST_MEDIAPLAYER_OPENS";
// Set for a child that waits for a line on its input before it reports.
constexpr char childWaits[] = "TST_MEDIAPLAYER_WAITS";
// Far beyond what any sound file of the limits needs, far below what an
// unchecked one took (a gigabyte).
constexpr qint64 allowedGrowthKb = 48 * 1024;

// What a child run of this program reports of opening `path`.
struct ChildOpen {
    QString outcome;   // "opened" or the error text
    qint64 peakKb = 0; // its own peak resident memory
    QByteArray log;    // what it wrote to stderr
};

// The sound category's diagnostics switched on.
const QString soundInfo = QStringLiteral("tavelira.media.sound.info=true");

// `changes` says how the child's environment differs: "NAME=value", or
// "NAME" alone to leave NAME out. `meanwhile`, where given, runs once the
// child has started; the child then waits for it to write a line.
ChildOpen openInChild(const QString& path, const QString& loggingRules = {}, const QStringList& changes = {},
                      const std::function<void(QProcess&)>& meanwhile = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childOpens, path);
    environment.remove("QT_MESSAGE_PATTERN");
    environment.remove("QT_LOGGING_RULES");
    if (!loggingRules.isEmpty())
        environment.insert("QT_LOGGING_RULES", loggingRules);
    for (const QString& change : changes) {
        const qsizetype equals = change.indexOf(u'=');
        if (equals < 0)
            environment.remove(change);
        else
            environment.insert(change.left(equals), change.mid(equals + 1));
    }
    if (meanwhile)
        environment.insert(childWaits, QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (meanwhile)
        meanwhile(child);
    // A child that waits for good fails the test here instead of hanging it.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return {QStringLiteral("did not end"), 0, {}};
    }
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    if (lines.size() < 2)
        return {QStringLiteral("no report"), 0, child.readAllStandardError()};
    return {lines[0], lines[1].toLongLong(), child.readAllStandardError()};
}

// The child's side: opens and plays `path`, and reports as openInChild reads
// it. It ends with the sound still playing.
int reportOpen(const QString& path)
{
    TMediaPlayer player;
    QString outcome = QStringLiteral("opened");
    try {
        open(player, path);
        player.Play();
        if (qEnvironmentVariableIsSet(childWaits)) {
            char line[2];
            [[maybe_unused]] const bool read = std::fgets(line, sizeof line, stdin) != nullptr;
        }
    } catch (const platform::EMCIDeviceError& e) {
        outcome = e.message();
    }
    std::printf("%s\n%lld\n", outcome.toUtf8().constData(), peakmemory::ownPeakKilobytes());
    return 0;
}

// A Unix socket that takes connections and never says a word.
class SilentServer {
public:
    explicit SilentServer(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min(std::size_t(name.size()), sizeof address.sun_path - 1));
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                     && ::listen(fd_, 8) == 0;
    }
    ~SilentServer()
    {
        for (const int fd : {connection_, fd_})
            if (fd >= 0)
                ::close(fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool isListening() const { return listening_; }
    // Whether someone connects within `ms` milliseconds.
    bool isCalled(int ms)
    {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, ms) != 1)
            return false;
        // Held open and unanswered until the server goes.
        connection_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0;
    }

private:
    int fd_;
    bool listening_ = false;
    int connection_ = -1;
};

} // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void failedOpenLeavesNoSound_data();
    void failedOpenLeavesNoSound();
    void playsNameInAnyCase_data();
    void playsNameInAnyCase();
    void playNeedsOpenSound_data();
    void playNeedsOpenSound();
    void openStopsPlayingSound();
    void playAfterEndStartsAgain();
    void closeLeavesOtherPlayersAlone();
    void deviceClosesWhileIdle();
    void playsOtherFormats_data();
    void playsOtherFormats();
    void refusesHostileFiles_data();
    void refusesHostileFiles();
    void diagnosticsOnlyWhenSwitchedOn_data();
    void diagnosticsOnlyWhenSwitchedOn();
    void silentWithoutSdl_data();
    void silentWithoutSdl();
    void alsaMessagesInTheCategory();
    void endsAtOnceWhileServerHangs();
    void endsAtOnceWhileDeviceCloses();

private:
    QTemporaryDir dir_;
};

void MediaPlayerTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    writeFixture("Audio/Del1.WAV", wav(20000));
    writeFixture("Audio/nedur.wav", wav(2000));
    writeFixture("Audio/broken.wav", QByteArray("\x13\x37 not a sound at all").repeated(50));
    writeFixture("Audio/empty.wav", {});
    writeFixture("Audio/cut.wav", wav(300).left(30));

    writeFixture("Audio/cd.wav", waveFile({1, 2, 44100, 16}, 2000));
    writeFixture("Audio/float.wav", waveFile({3, 1, 48000, 32}, 2000));
    writeFixture("Audio/studio.wav", waveFile({1, 2, 96000, 24}, 2000));

    const QByteArray someSamples = QByteArray(16000, '\x01');
    writeFixture("Audio/rate1.wav", waveFile({1, 1, 1, 16}, someSamples, quint32(someSamples.size())));
    writeFixture("Audio/rate1g.wav", waveFile({1, 1, 1000000000, 16}, someSamples, quint32(someSamples.size())));
    writeFixture("Audio/channels255.wav", waveFile({1, 255, 22050, 16}, someSamples.left(255 * 2 * 20), 255 * 2 * 20));
    writeFixture("Audio/hugedata.wav", waveFile({1, 1, 22050, 16}, someSamples, 0xFFFFFFF0u));
    writeFixture("Audio/toolong.wav", waveFile({1, 1, 22050, 16}, someSamples, 22050 * 2 * 61));
    QCOMPARE(::mkfifo("Audio/pipe.wav", 0600), 0);
    QVERIFY(QFile::link("/dev/zero", "Audio/zero.wav"));
    QVERIFY(QDir().mkpath("Audio/folder.wav"));
}

void MediaPlayerTest::failedOpenLeavesNoSound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("missing") << "Audio\\missing.wav"
                             << "missing.wav";
    QTest::newRow("missing folder") << "Nowhere\\del1.wav"
                                    << "del1.wav";
    QTest::newRow("folder") << "Audio"
                            << "";
    QTest::newRow("garbage") << "Audio\\broken.wav"
                             << "";
    QTest::newRow("empty") << "Audio\\empty.wav"
                           << "";
    QTest::newRow("cut header") << "Audio\\cut.wav"
                                << "";
}

void MediaPlayerTest::failedOpenLeavesNoSound()
{
    QFETCH(QString, path);
    QFETCH(QString, mentions);

    TMediaPlayer player;
    open(player, longSound);
    player.Play();
    player.setFileName(path);
    const QString message = deviceError([&] { player.Open(); });
    QVERIFY2(!message.isEmpty() && message != "no error", qPrintable(message));
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QVERIFY(!player.isOpen());
    QVERIFY(!player.isPlaying());
}

void MediaPlayerTest::playsNameInAnyCase_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("as stored") << "Audio\\Del1.WAV";
    QTest::newRow("other case") << "audio\\del1.wav";
    QTest::newRow("slash") << "AUDIO/DEL1.wav";
}

void MediaPlayerTest::playsNameInAnyCase()
{
    QFETCH(QString, path);

    const HeldSoundOutput held;
    TMediaPlayer player;
    open(player, path);
    QVERIFY(player.isOpen());
    QVERIFY(!player.isPlaying());
    player.Play();
    QVERIFY(player.isPlaying());
    player.Close();
    QVERIFY(!player.isOpen());
    QVERIFY(!player.isPlaying());
}

void MediaPlayerTest::playNeedsOpenSound_data()
{
    QTest::addColumn<std::function<void(TMediaPlayer&)>>("before");

    QTest::newRow("never opened") << std::function<void(TMediaPlayer&)>([](TMediaPlayer&) {});
    QTest::newRow("closed") << std::function<void(TMediaPlayer&)>([](TMediaPlayer& p) {
        open(p, longSound);
        p.Close();
    });
    QTest::newRow("failed open") << std::function<void(TMediaPlayer&)>([](TMediaPlayer& p) {
        open(p, longSound);
        QVERIFY_THROWS_EXCEPTION(platform::EMCIDeviceError, open(p, "Audio\\missing.wav"));
    });
}

void MediaPlayerTest::playNeedsOpenSound()
{
    QFETCH(std::function<void(TMediaPlayer&)>, before);

    TMediaPlayer player;
    before(player);
    QCOMPARE(deviceError([&] { player.Play(); }), QStringLiteral("No MCI device open"));
    QVERIFY(!player.isPlaying());
}

void MediaPlayerTest::openStopsPlayingSound()
{
    TMediaPlayer player;
    open(player, longSound);
    player.Play();
    player.Open();
    QVERIFY(player.isOpen());
    QVERIFY(!player.isPlaying());
}

void MediaPlayerTest::playAfterEndStartsAgain()
{
    TMediaPlayer player;
    open(player, shortSound);
    player.Play();
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), endWaitMs);
    const HeldSoundOutput held;
    player.Play();
    QVERIFY(player.isPlaying());
}

void MediaPlayerTest::closeLeavesOtherPlayersAlone()
{
    TMediaPlayer first;
    TMediaPlayer second;
    open(first, shortSound);
    first.Play();
    QTRY_VERIFY_WITH_TIMEOUT(!first.isPlaying(), endWaitMs);
    const HeldSoundOutput held;
    open(second, longSound);
    second.Play();
    QVERIFY(!first.isPlaying());
    first.Close();
    QVERIFY(second.isPlaying());
}

namespace {

// Whether SDL's audio thread runs, which it does while the device is open.
bool audioThreadRuns()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + "/comm"));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("SDLAudio"))
            return true;
    }
    return false;
}

} // namespace

// Once nothing plays, the device closes, so that no thread of the sound
// wakes while the game is idle; the next sound opens it again and plays to
// its end.
void MediaPlayerTest::deviceClosesWhileIdle()
{
    TMediaPlayer player;
    open(player, shortSound);
    for (int round = 0; round < 2; ++round) {
        player.Play();
        QTRY_VERIFY_WITH_TIMEOUT(audioThreadRuns(), endWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), endWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!audioThreadRuns(), endWaitMs);
    }
}

void MediaPlayerTest::playsOtherFormats_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("16-bit stereo, 44100 Hz") << "Audio\\cd.wav";
    QTest::newRow("32-bit float, 48000 Hz") << "Audio\\float.wav";
    QTest::newRow("24-bit stereo, 96000 Hz") << "Audio\\studio.wav";
}

void MediaPlayerTest::playsOtherFormats()
{
    QFETCH(QString, path);

    TMediaPlayer player;
    open(player, path);
    {
        const HeldSoundOutput held;
        player.Play();
        QVERIFY(player.isPlaying());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), endWaitMs);
}

void MediaPlayerTest::refusesHostileFiles_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("1 Hz") << "rate1.wav";
    QTest::newRow("1 GHz") << "rate1g.wav";
    QTest::newRow("255 channels") << "channels255.wav";
    QTest::newRow("huge data length") << "hugedata.wav";
    QTest::newRow("over a minute") << "toolong.wav";
    QTest::newRow("named pipe") << "pipe.wav";
    QTest::newRow("link to /dev/zero") << "zero.wav";
    QTest::newRow("folder") << "folder.wav";
}

// Each in a child of its own, whose memory shows what the open took.
void MediaPlayerTest::refusesHostileFiles()
{
    QFETCH(QString, file);

    const ChildOpen reference = openInChild(longSound);
    QCOMPARE(reference.outcome, QStringLiteral("opened"));
    QVERIFY(reference.peakKb > 0);
    const ChildOpen hostile = openInChild("Audio\\" + file);
    QCOMPARE(hostile.outcome, "Couldn't open Audio/" + file);
    QVERIFY2(
        hostile.peakKb < reference.peakKb + allowedGrowthKb,
        qPrintable(
            QStringLiteral("%1 kB at the peak, %2 kB for a good sound").arg(hostile.peakKb).arg(reference.peakKb)));
}

void MediaPlayerTest::diagnosticsOnlyWhenSwitchedOn_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "Audio\\missing.wav"
                             << "No such file or directory";
    QTest::newRow("named pipe") << "Audio\\pipe.wav"
                                << "not a regular file";
    QTest::newRow("1 Hz") << "Audio\\rate1.wav"
                          << "1 Hz, outside 4000 to 384000 Hz";
    QTest::newRow("garbage") << "Audio\\broken.wav"
                             << "not a RIFF WAVE file";
}

void MediaPlayerTest::diagnosticsOnlyWhenSwitchedOn()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    const ChildOpen silent = openInChild(path);
    QVERIFY(silent.outcome.startsWith("Couldn't open"));
    QCOMPARE(silent.log, QByteArray());
    const ChildOpen speaking = openInChild(path, soundInfo);
    QCOMPARE(speaking.outcome, silent.outcome);
    const QString log = QString::fromUtf8(speaking.log);
    QVERIFY2(log.startsWith("tavelira.media.sound: cannot open") && log.contains(reason), qPrintable(log));
}

// A machine where SDL's library is broken (an empty file under its name, as
// "file too short" reports it), is another library under its name, or is
// missing plays every sound in silence, and says why once.
void MediaPlayerTest::silentWithoutSdl_data()
{
    QTest::addColumn<QString>("standIn"); // what lies under SDL's name; empty: an empty file
    QTest::addColumn<QString>("why");

    Dl_info qtCore{};
    QVERIFY(::dladdr(reinterpret_cast<void*>(&qVersion), &qtCore) != 0);
    QTest::newRow("broken") << ""
                            << "libSDL2-2.0.so.0";
    QTest::newRow("another library") << QString::fromLocal8Bit(qtCore.dli_fname) << "undefined symbol: SDL_SetHint";
}

void MediaPlayerTest::silentWithoutSdl()
{
    QFETCH(QString, standIn);
    QFETCH(QString, why);

    QTemporaryDir libraries;
    QVERIFY(libraries.isValid());
    const QString sdlFile = libraries.filePath("libSDL2-2.0.so.0");
    if (standIn.isEmpty())
        writeFixture(sdlFile, {});
    else
        QVERIFY(QFile::link(standIn, sdlFile));
    const QString noSdl = "LD_LIBRARY_PATH=" + libraries.path();

    const ChildOpen silent = openInChild(longSound, {}, {noSdl});
    QCOMPARE(silent.outcome, QStringLiteral("opened"));
    QCOMPARE(silent.log, QByteArray());
    const ChildOpen speaking = openInChild(longSound, soundInfo, {noSdl});
    QCOMPARE(speaking.outcome, QStringLiteral("opened"));
    const QString log = QString::fromUtf8(speaking.log);
    QCOMPARE(log.count("SDL could not be loaded"), 1);
    QVERIFY2(log.contains(why) && log.contains("playing in silence"), qPrintable(log));
    // The file's own faults are still found without SDL.
    QCOMPARE(openInChild("Audio\\missing.wav", {}, {noSdl}).outcome, QStringLiteral("Couldn't open Audio/missing.wav"));
}

// ALSA's complaints, here of a card that is not there, reach the sound's
// category and never the program's standard error on their own; SDL's silent
// driver then plays the sound.
void MediaPlayerTest::alsaMessagesInTheCategory()
{
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        QSKIP("no ALSA library here");
    dlclose(alsa);
    const QStringList noCard{"SDL_AUDIODRIVER=alsa", "ALSA_CARD=TaveliraNoSuchCard", "ALSA_PCM_CARD"};

    const ChildOpen silent = openInChild(longSound, {}, noCard);
    QCOMPARE(silent.outcome, QStringLiteral("opened"));
    QCOMPARE(silent.log, QByteArray());
    // The child ends once SDL has tried ALSA and opened its silent driver instead.
    const ChildOpen speaking = openInChild(longSound, soundInfo, noCard, [](QProcess& running) {
        running.setReadChannel(QProcess::StandardError);
        const QDeadlineTimer deadline(endWaitMs);
        while (!running.peek(1 << 20).contains("sound device open") && !deadline.hasExpired()
               && running.state() != QProcess::NotRunning)
            running.waitForReadyRead(100);
        running.setReadChannel(QProcess::StandardOutput);
        running.write("\n");
        running.closeWriteChannel();
    });
    QCOMPARE(speaking.outcome, QStringLiteral("opened"));
    const QString log = QString::fromUtf8(speaking.log);
    QVERIFY2(log.contains("tavelira.media.sound: ALSA lib ") && log.contains("'TaveliraNoSuchCard'"), qPrintable(log));
    for (const QString& line : log.split(u'\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith("tavelira.media.sound: "), qPrintable(line));
}

// A sound server that takes the connection and never answers (libpulse
// gives up only after half a minute): the sound opens and plays at once, and
// the program ends while the sound thread still waits, before libpulse has
// given up and SDL has said what it opened instead.
void MediaPlayerTest::endsAtOnceWhileServerHangs()
{
    QTemporaryDir socketDir;
    QVERIFY(socketDir.isValid());
    const QString socket = socketDir.filePath("native");
    SilentServer server(socket);
    QVERIFY(server.isListening());

    bool called = false;
    // The child ends only once SDL waits on the server: then it is known to hang.
    const ChildOpen child = openInChild(longSound, soundInfo, {"SDL_AUDIODRIVER", "PULSE_SERVER=unix:" + socket},
                                        [&](QProcess& running) {
        called = server.isCalled(60000); // however long a busy machine takes
        running.write("\n");
        running.closeWriteChannel();
    });
    QVERIFY2(called, "SDL never came to the server");
    QCOMPARE(child.outcome, QStringLiteral("opened"));
    const QString log = QString::fromUtf8(child.log);
    QVERIFY2(!log.contains("sound device"), qPrintable(log));
}

// SDL's close of the device never ends (tests/support/stuckclose.cpp): a
// sound played to its end, the device closing after it, and the program
// still ends at once.
void MediaPlayerTest::endsAtOnceWhileDeviceCloses()
{
    QTemporaryDir markDir;
    QVERIFY(markDir.isValid());
    const QString mark = markDir.filePath("closing");
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    bool closing = false;
    const ChildOpen child = openInChild(
        shortSound, {},
        {QStringLiteral("LD_PRELOAD=" STUCK_CLOSE_LIBRARY), "TST_STUCK_CLOSE_MARK=" + mark,
         "ASAN_OPTIONS=" + asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0"},
        [&](QProcess& running) {
        // However long a busy machine takes to play the sound and close.
        const QDeadlineTimer deadline(endWaitMs);
        while (!(closing = QFile::exists(mark)) && !deadline.hasExpired() && running.state() != QProcess::NotRunning)
            QTest::qWait(50);
        running.write("\n");
        running.closeWriteChannel();
        });
    QVERIFY2(closing, "SDL never began to close the device");
    QCOMPARE(child.outcome, QStringLiteral("opened"));
}

int main(int argc, char** argv)
{
    const bool child = qEnvironmentVariableIsSet(childOpens);
    if (!child && qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    if (child)
        return reportOpen(qEnvironmentVariable(childOpens));
    MediaPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaplayer.moc"
