// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game's tests share: a run folder with the shipped media, a fixed
// clock, a generator of our own to foresee the game's draws, and a window
// brought to the start of a reign.

#include "fixedclock.h"
#include "scripteddialogs.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The tests name the ledger's rows as the window's own methods do: kol[Land].
using enum TForm1::LedgerRow;

namespace fixture {

// A temporary working directory holding a copy of media/, so a test may
// remove or spoil a cue file. Restores the previous directory when done.
class RunFolder {
public:
    RunFolder()
    {
        previous_ = QDir::currentPath();
        const QDir media(QStringLiteral(TAVELIRA_SOURCE_DIR "/media"));
        for (const QString& folder : media.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir(dir_.path()).mkpath(folder);
            for (const QString& file : QDir(media.filePath(folder)).entryList(QDir::Files))
                QFile::copy(media.filePath(folder + u'/' + file), path(folder + u'/' + file));
        }
        QDir::setCurrent(dir_.path());
    }
    ~RunFolder() { QDir::setCurrent(previous_); }

    QString path(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
    }
    void remove(const QString& relative) const { QFile::remove(path(relative)); }
    // Replaces a file by bytes that are no sound and no clip.
    void spoil(const QString& relative) const
    {
        QFile f(path(relative));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("this is not a media file, just some words of garbage");
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The generator written out again, to know beforehand what the game draws.
class Draws {
public:
    explicit Draws(quint32 seed) : seed_(seed) {}
    qint32 next(qint32 n)
    {
        seed_ = quint32((quint64(seed_) * 134775813u + 1u) & 0xFFFFFFFFu);
        return qint32(quint32((quint64(seed_) * quint32(n)) >> 32));
    }
    quint32 seed() const { return seed_; }

private:
    quint32 seed_;
};

// What the start of a reign draws with the clock at `ms`: the endowment of
// Money to Soldiers, then the first year's prices; `draws` goes on from there.
struct FirstYear {
    explicit FirstYear(qint32 ms) : draws(quint32(ms))
    {
        const qint32 endowment[] = {10000, 3, 8, 400, 5, 5}; // Money to Soldiers
        for (int r = Money; r <= Soldiers; ++r)
            kol[r] = draws.next(endowment[r - Money]);
        const qint32 lowest[] = {700, 300, 150, 50, 100}, spread[] = {200, 200, 100, 100, 100}; // Gold to Soldiers
        for (int r = Gold; r <= Soldiers; ++r)
            cena[r] = lowest[r - Gold] + draws.next(spread[r - Gold]);
    }
    std::array<qint32, TForm1::Soldiers + 1> kol{};
    std::array<qint32, TForm1::Soldiers + 1> cena{};
    Draws draws;
};

// Rows Money to Science of a ledger table, as a list QtTest can compare and print.
inline QList<qint32> rows(const std::array<qint32, 13>& table)
{
    return QList<qint32>(table.begin() + Money, table.begin() + Science + 1);
}

// The clip counter driven by the test alone: the window's timer is still
// switched on and off by the game, but its real ticks do nothing, so what a
// test counts does not depend on how long the event loop ran meanwhile.
inline void driveTimerByHand(TForm1& form)
{
    form.Timer1->setDrivenByHand(true);
}

// `n` ticks of the window's timer, as if that many tenths of a second passed.
inline void tick(TForm1& form, int n)
{
    for (int i = 0; i < n; ++i)
        form.Timer1Timer(form.Timer1);
}

// The window shown and activated: the start screen with its focused field.
inline void showStartScreen(TForm1& form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.god, 1200);
}

// Types the reign length and presses "ОК".
inline void startReign(TForm1& form, const QString& years)
{
    QTest::keyClicks(form.Edit1, years);
    QTest::mouseClick(form.Button13, Qt::LeftButton);
}

// Moves the grid's current cell to `row` with the arrow keys, as a player would.
inline void chooseRow(TForm1& form, TForm1::LedgerRow row)
{
    QWidget* target = form.SG1->editor() ? static_cast<QWidget*>(form.SG1->editor()) : form.SG1;
    target->setFocus();
    while (form.SG1->currentGridRow() < row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    while (form.SG1->currentGridRow() > row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
}

// Types any text, Cyrillic included, key by key into the focused widget.
inline void typeText(const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

// The boxes asked so far, each as its title, "|" and its text or prompt.
inline QStringList boxesAsked(const platform::ScriptedDialogs& dialogs)
{
    QStringList out;
    for (const platform::ShownBox& box : dialogs.shown())
        out << box.title + u'|' + box.text;
    return out;
}

} // namespace fixture
