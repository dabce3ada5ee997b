// SPDX-License-Identifier: GPL-3.0-or-later
// The cues: golos cuts off the last sound, anim starts a clip that the
// shared tick count stops, and a failing cue leaves the state the error left.

#include "clipticks.h"
#include "gamefixture.h"
#include "heldsound.h"

#include "media/mediaplayer.h"
#include "system/errors.h"

class CuesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::setApplicationTitle(QStringLiteral("Тавелира")); }
    void startUpCountStopsAfterFortyTicks();
    void clipStopsWithTheCountUnderWay();
    void sameClipGoesOnAndRestedClipPlaysAgain();
    void soundStartsAgain();
    void failures_data();
    void failures();
};

using fixture::tick;

void CuesTest::startUpCountStopsAfterFortyTicks()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    QVERIFY(form.Timer1->Enabled());
    QCOMPARE(form.ProgressBar1->value(), 0);
    tick(form, 39);
    QVERIFY(form.Timer1->Enabled());
    QCOMPARE(form.ProgressBar1->value(), 39);
    tick(form, 1);
    QVERIFY(!form.Timer1->Enabled());
    QCOMPARE(form.ProgressBar1->value(), 0);
}

void CuesTest::clipStopsWithTheCountUnderWay()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    tick(form, 30); // a reign begun three seconds after launch
    form.anim(QStringLiteral("Delo\\d.avi"));
    QVERIFY(form.Animate1->Active());
    tick(form, 9);
    QVERIFY(form.Animate1->Active());
    tick(form, 1);
    QVERIFY(!form.Animate1->Active());
    QCOMPARE(form.Animate1->currentFrame(), 0);
    QVERIFY(form.Animate1->isOpen()); // resting on its first frame

    // With the timer off, the next clip gets a full forty ticks.
    form.anim(QStringLiteral("Gena\\g.avi"));
    QVERIFY(form.Timer1->Enabled());
    tick(form, 39);
    QVERIFY(form.Animate1->Active());
    tick(form, 1);
    QVERIFY(!form.Animate1->Active());
}

void CuesTest::sameClipGoesOnAndRestedClipPlaysAgain()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    tick(form, 40);
    form.anim(QStringLiteral("Voev\\v.avi"));
    clipticks::tick(*form.Animate1);
    QCOMPARE(form.Animate1->currentFrame(), 1);
    tick(form, 10);
    form.anim(QStringLiteral("voev\\V.AVI")); // the playing clip: no restart, the count goes on
    QCOMPARE(form.Animate1->currentFrame(), 1);
    QCOMPARE(form.ProgressBar1->value(), 10);
    QVERIFY(form.Animate1->Active());
    tick(form, 30);
    QVERIFY(!form.Animate1->Active());
    form.anim(QStringLiteral("Voev\\v.avi")); // at rest: plays again
    QVERIFY(form.Animate1->Active());
    QCOMPARE(form.ProgressBar1->value(), 0);
}

// The output held still, so a sound just started still plays when looked at.
void CuesTest::soundStartsAgain()
{
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    const platform::HeldSoundOutput held;
    form.golos(QStringLiteral("Audio\\voev1.wav"));
    QVERIFY(form.MP1->isOpen());
    QVERIFY(form.MP1->isPlaying());
    form.golos(QStringLiteral("Audio\\nedur.wav"));
    QCOMPARE(form.MP1->FileName(), QStringLiteral("Audio\\nedur.wav"));
    QVERIFY(form.MP1->isOpen());
    QVERIFY(form.MP1->isPlaying());
    form.golos(QStringLiteral("Audio\\nedur.wav"));
    QVERIFY(form.MP1->isOpen());
    QVERIFY(form.MP1->isPlaying());
}

void CuesTest::failures_data()
{
    QTest::addColumn<bool>("sound"); // else the clip
    QTest::addColumn<bool>("spoiled");
    QTest::newRow("missing sound") << true << false;
    QTest::newRow("garbage sound") << true << true;
    QTest::newRow("missing clip") << false << false;
    QTest::newRow("garbage clip") << false << true;
}

void CuesTest::failures()
{
    QFETCH(bool, sound);
    QFETCH(bool, spoiled);
    fixture::RunFolder run;
    TForm1 form(120);
    fixture::driveTimerByHand(form);
    form.golos(QStringLiteral("Audio\\del1.wav"));
    form.anim(QStringLiteral("Delo\\d.avi"));
    tick(form, 40);
    const QString file = sound ? QStringLiteral("Audio/gena1.wav") : QStringLiteral("Gena/g.avi");
    spoiled ? run.spoil(file) : run.remove(file);

    if (sound) {
        QVERIFY_THROWS_EXCEPTION(platform::EMCIDeviceError, form.golos(QStringLiteral("Audio\\gena1.wav")));
        QVERIFY(!form.MP1->isOpen());
        QVERIFY(form.Animate1->isOpen()); // the clip is untouched
    } else {
        try {
            form.anim(QStringLiteral("Gena\\g.avi"));
            QFAIL("no error");
        } catch (const platform::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot open AVI"));
        }
        QVERIFY(!form.Animate1->isOpen());
        QCOMPARE(form.Animate1->FileName(), QStringLiteral("Delo\\d.avi"));
        QVERIFY(!form.Timer1->Enabled()); // not switched on by the failed call
        QVERIFY(form.MP1->isOpen());
    }
}

QTEST_MAIN(CuesTest)
#include "tst_cues.moc"
