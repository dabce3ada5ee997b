#pragma once
// Form1, the game's one window. Every screen of the game is this window with
// a different set of its components shown; the window also holds the whole
// state of the reign. Its methods are defined in the folder of the subsystem
// they belong to: ui/ (the shell and the cues), reign/ (the ledger and the
// rules of the reign), halloffame/ (the results file and the hall list).

#include "platform/animate.h"
#include "platform/bitbtn.h"
#include "platform/edit.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/savedialog.h"
#include "platform/stringgrid.h"
#include "platform/timer.h"
#include "reign/ledgerrow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>

using platform::TAnimate;
using platform::TBitBtn;
using platform::TEdit;
using platform::TLabel;
using platform::TListBox;
using platform::TMediaPlayer;
using platform::TSaveDialog;
using platform::TStringGrid;
using platform::TTimer;
using enum reign::LedgerRow;

class TForm1 : public QWidget {
public:
    // The layout is designed at 120 dpi and scaled to the screen's
    // resolution; 0 takes the resolution of the primary screen.
    explicit TForm1(int screenDpi = 0);
    ~TForm1() override;

    // Components, in the order of the layout.
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    QLabel* Image1;
    TAnimate* Animate1;
    QProgressBar* ProgressBar1;
    std::unique_ptr<TMediaPlayer> MP1;
    TStringGrid* SG1;
    TEdit* Edit1;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button11;
    QPushButton* Button12;
    QPushButton* Button13;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    QPushButton* Button1;
    TBitBtn* BitBtn3;
    TEdit* Edit2;
    QPushButton* Button2;
    TListBox* ListBox1;
    TTimer* Timer1;
    TSaveDialog SaveDialog1;

    // The kingdom ledger: quantity, this year's unit price and worth of each
    // category, indexed by LedgerRow (slots 1 to 12, Money to Science in use;
    // kol[Money] is the treasury).
    std::array<qint32, 13> kol{};
    std::array<qint32, 13> cena{};
    std::array<qint32, 13> stoim{};
    qint32 stroka = 0; // the ledger row of the grid's current cell
    qint32 predel = 0; // the year at which the reign ends
    qint32 srok = 0;   // the reign length, as entered
    qint32 god = 0;    // the current year
    qint32 ochki = 0;  // the final score

    // Shell and cues (ui/).
    void FormActivate(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void golos(const QString& path);
    void anim(const QString& path);

    // The ledger (reign/ledger.cpp).
    void tablica(qint32 n);
    void SG1GetEditText(QObject* Sender, int ACol, int ARow, QString& Value);
    void Button9Click(QObject* Sender);

    // The course of the reign (reign/course.cpp).
    void Button13Click(QObject* Sender);
    void nach();
    void delec();
    void BitBtn1Click(QObject* Sender);
    void konec();

    // The year-end settlement (reign/settlement.cpp).
    void Button10Click(QObject* Sender);
    void Button1Click(QObject* Sender);

    // Market trading (reign/trading.cpp).
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void Button11Click(QObject* Sender);
    void Button12Click(QObject* Sender);

    // Fortune events (reign/fortune.cpp).
    void prikol();
    void proc1();
    void proc2();
    void proc3();
    void proc4();
    void proc5();

    // The hall of fame (halloffame/hall.cpp).
    void BitBtn3Click(QObject* Sender);
    void Button2Click(QObject* Sender);

protected:
    bool event(QEvent* e) override;

private:
    static void showAll(std::initializer_list<QWidget*> widgets);
    static void hideAll(std::initializer_list<QWidget*> widgets);
    void createComponents(int screenDpi);
    void connectHandlers();

    void writeHeadings();
    void writeNumber(int col, int row, qint32 value);
    qint32 tradeQuantity();
    void refuseEntry();
    void trade(bool buying);
    void requestForMoney(const QString& clip, const QString& sound, const QString& requestText,
                         const QString& question, const QString& givenText, const QString& refusedText);

    bool activated_ = false;
};

