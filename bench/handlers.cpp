// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the game's steps on a window in the middle of a reign: each cue
// per shipped file, the opening of a trading year, a trade, a settlement,
// each fortune event with its boxes answered from a script, and the refresh
// of all nine ledger rows; and, to take the start-up apart, the title picture
// and the window built once more. Run by hand (bench/run.sh); nothing here is
// a test.

#include "eventscript.h"
#include "gamefixture.h"

#include "media/jpegimage.h"
#include "system/errors.h"

#include <memory>

namespace {

constexpr qint32 tenOClock = 36007000;

// A failed open closes the clip and keeps its name, so the next anim decodes
// the clip afresh, as it does in play after another step's clip.
void forgetClip(TForm1& form)
{
    try {
        form.Animate1->setFileName(QStringLiteral("Missing\\none.avi"));
    } catch (const platform::Exception&) {
    }
}

// One row per shipped cue file of this kind, named as the game names it.
void cueRows(const QString& suffix)
{
    QTest::addColumn<QString>("path");
    const QDir media(QStringLiteral(TAVELIRA_SOURCE_DIR "/media"));
    const QStringList pattern{QStringLiteral("*.") + suffix};
    for (const QString& folder : media.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString& file : QDir(media.filePath(folder)).entryList(pattern, QDir::Files)) {
            const QString path = folder + u'\\' + file;
            QTest::newRow(qPrintable(path)) << path;
        }
    }
}

} // namespace

class HandlersBench : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void golos_data() { cueRows(QStringLiteral("wav")); }
    void golos();
    void anim_data() { cueRows(QStringLiteral("avi")); }
    void anim();
    void delec();
    void trade();
    void settlement();
    void fortuneEvent_data();
    void fortuneEvent();
    void tablica();
    void titlePicture();
    void buildWindow();

private:
    std::unique_ptr<fixture::RunFolder> run_;
    std::unique_ptr<fixture::FixedClock> clock_;
    std::unique_ptr<TForm1> form_;
    // Any box a benchmark did not script for ends the run instead of waiting.
    std::unique_ptr<platform::ScriptedDialogs> dialogs_;
};

void HandlersBench::initTestCase()
{
    platform::setApplicationTitle(QStringLiteral("Тавелира"));
    run_ = std::make_unique<fixture::RunFolder>();
    clock_ = std::make_unique<fixture::FixedClock>(tenOClock);
}

// Every benchmark starts on the first trading year of a ten-year reign.
void HandlersBench::init()
{
    form_ = std::make_unique<TForm1>(120);
    fixture::showStartScreen(*form_);
    fixture::startReign(*form_, QStringLiteral("10"));
    dialogs_ = std::make_unique<platform::ScriptedDialogs>();
}

void HandlersBench::cleanup()
{
    dialogs_.reset();
    form_.reset();
}

void HandlersBench::golos()
{
    QFETCH(QString, path);
    TForm1& form = *form_;
    QBENCHMARK {
        form.golos(path);
    }
    QVERIFY(form.MP1->isOpen());
}

void HandlersBench::anim()
{
    QFETCH(QString, path);
    TForm1& form = *form_;
    QBENCHMARK {
        forgetClip(form);
        form.anim(path);
        form.Animate1->repaint(); // the first frame on screen
    }
    QVERIFY(form.Animate1->Active());
}

void HandlersBench::delec()
{
    TForm1& form = *form_;
    QBENCHMARK {
        forgetClip(form);
        form.delec();
    }
    QVERIFY(form.Button11->isVisible());
}

void HandlersBench::trade()
{
    TForm1& form = *form_;
    fixture::chooseRow(form, Land);
    form.kol[Money] = 2000000000;
    form.cena[Land] = 1;
    const qint32 land = form.kol[Land];
    qint32 bought = 0;
    QBENCHMARK {
        form.Edit1->setText(QStringLiteral("1"));
        form.Button11Click(form.Button11);
        ++bought;
    }
    QCOMPARE(form.kol[Land], land + bought);
}

void HandlersBench::settlement()
{
    TForm1& form = *form_;
    const std::array<qint32, 13> ledger = form.kol;
    QBENCHMARK {
        form.kol = ledger;
        form.Button10Click(form.Button10);
    }
    QVERIFY(form.Label7->isVisible());
}

void HandlersBench::fortuneEvent_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(bench::fortuneEvents.size()); ++i)
        QTest::newRow(bench::fortuneEvents[i].name) << i;
}

void HandlersBench::fortuneEvent()
{
    QFETCH(int, index);
    const bench::FortuneEvent& event = bench::fortuneEvents[index];
    TForm1& form = *form_;
    const std::array<qint32, 13> ledger = form.kol;
    QBENCHMARK {
        form.kol = ledger;
        forgetClip(form);
        event.script(*dialogs_);
        (form.*event.play)();
        dialogs_->clear();
    }
    QCOMPARE(dialogs_->pending(), 0);
    QVERIFY(form.BitBtn1->isVisible());
}

void HandlersBench::tablica()
{
    TForm1& form = *form_;
    QBENCHMARK {
        form.tablica(Science);
    }
    QCOMPARE(form.SG1->Cells(0, Science), QStringLiteral("Наука"));
}

void HandlersBench::titlePicture()
{
    QFile file(QStringLiteral(":/form1/title.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QPixmap picture;
    QBENCHMARK {
        picture = QPixmap::fromImage(*platform::decodeJpeg(jpeg));
    }
    QCOMPARE(picture.size(), QSize(700, 991));
}

// With the fonts and the style already set up by the first window.
void HandlersBench::buildWindow()
{
    QBENCHMARK {
        TForm1 form(120);
    }
}

QTEST_MAIN(HandlersBench)
#include "handlers.moc"
