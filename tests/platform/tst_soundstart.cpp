// SPDX-License-Identifier: GPL-3.0-or-later
// The sound back end arrives only once the window has been painted.

#include "heldsound.h"
#include "media/mediaplayer.h"
#include "system/dynamiclibrary.h"
#include "widgets/soundstart.h"

#include <QWidget>
#include <QtTest>

namespace {

bool soundBackEndLoaded()
{
    return platform::isLibraryLoaded(platform::sdlLibraryFile);
}

} // namespace

class SoundStartTest : public QObject {
    Q_OBJECT

private slots:
    void loadedOnlyAfterFirstPaint();
};

// The window comes up with no sound library in the process; once it has
// been painted, the back end arrives by itself and the first sound finds it.
void SoundStartTest::loadedOnlyAfterFirstPaint()
{
    QVERIFY(!soundBackEndLoaded());
    QWidget window;
    window.resize(200, 100);
    platform::startSoundAfterFirstPaint(window);
    QCoreApplication::processEvents();
    QVERIFY(!soundBackEndLoaded());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(soundBackEndLoaded(), 60000); // however long a busy machine takes

    const platform::HeldSoundOutput held; // the sound cannot end before it is looked at
    platform::TMediaPlayer player;
    player.setFileName(QStringLiteral(TAVELIRA_SOURCE_DIR "/media/Audio/nedur.wav"));
    player.Open();
    player.Play();
    QVERIFY(player.isPlaying());
}

QTEST_MAIN(SoundStartTest)
#include "tst_soundstart.moc"
