#include "platform/errors.h"
#include "platform/mediaplayer.h"

#include "fixturefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>

using platform::TMediaPlayer;

namespace {

// 8-bit mono PCM at 8000 samples a second: a quiet square wave.
QByteArray wav(int milliseconds)
{
    const quint32 samples = 8 * milliseconds;
    QByteArray bytes;
    const auto word = [&](quint32 v, int size) {
        const quint32 le = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&le), size);
    };
    bytes += "RIFF";
    word(36 + samples, 4);
    bytes += "WAVEfmt ";
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(8000, 4);
    word(8000, 4);
    word(1, 2);
    word(8, 2);
    bytes += "data";
    word(samples, 4);
    for (quint32 i = 0; i < samples; ++i)
        bytes.append(char(i / 20 % 2 ? 0x88 : 0x78));
    return bytes;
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

const QString longSound = QStringLiteral("Audio\\Del1.WAV");  // plays far longer than any test
const QString shortSound = QStringLiteral("Audio\\nedur.wav");

} // namespace

class TestMediaPlayer : public QObject {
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

private:
    QTemporaryDir dir_;
};

void TestMediaPlayer::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
    writeFixture("Audio/Del1.WAV", wav(20000));
    writeFixture("Audio/nedur.wav", wav(300));
    writeFixture("Audio/broken.wav", QByteArray("\x13\x37 not a sound at all").repeated(50));
    writeFixture("Audio/empty.wav", {});
    writeFixture("Audio/cut.wav", wav(300).left(30));
}

void TestMediaPlayer::failedOpenLeavesNoSound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("missing") << "Audio\\missing.wav" << "missing.wav";
    QTest::newRow("missing folder") << "Nowhere\\del1.wav" << "del1.wav";
    QTest::newRow("folder") << "Audio" << "";
    QTest::newRow("garbage") << "Audio\\broken.wav" << "";
    QTest::newRow("empty") << "Audio\\empty.wav" << "";
    QTest::newRow("cut header") << "Audio\\cut.wav" << "";
}

void TestMediaPlayer::failedOpenLeavesNoSound()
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

void TestMediaPlayer::playsNameInAnyCase_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("as stored") << "Audio\\Del1.WAV";
    QTest::newRow("other case") << "audio\\del1.wav";
    QTest::newRow("slash") << "AUDIO/DEL1.wav";
}

void TestMediaPlayer::playsNameInAnyCase()
{
    QFETCH(QString, path);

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

void TestMediaPlayer::playNeedsOpenSound_data()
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

void TestMediaPlayer::playNeedsOpenSound()
{
    QFETCH(std::function<void(TMediaPlayer&)>, before);

    TMediaPlayer player;
    before(player);
    QCOMPARE(deviceError([&] { player.Play(); }), QStringLiteral("No MCI device open"));
    QVERIFY(!player.isPlaying());
}

void TestMediaPlayer::openStopsPlayingSound()
{
    TMediaPlayer player;
    open(player, longSound);
    player.Play();
    player.Open();
    QVERIFY(player.isOpen());
    QVERIFY(!player.isPlaying());
}

void TestMediaPlayer::playAfterEndStartsAgain()
{
    TMediaPlayer player;
    open(player, shortSound);
    player.Play();
    QTRY_VERIFY(!player.isPlaying());
    player.Play();
    QVERIFY(player.isPlaying());
}

void TestMediaPlayer::closeLeavesOtherPlayersAlone()
{
    TMediaPlayer first;
    TMediaPlayer second;
    open(first, shortSound);
    first.Play();
    QTRY_VERIFY(!first.isPlaying());
    open(second, longSound);
    second.Play(); // may take the channel the first player had
    QVERIFY(!first.isPlaying());
    first.Close();
    QVERIFY(second.isPlaying());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    TestMediaPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaplayer.moc"
