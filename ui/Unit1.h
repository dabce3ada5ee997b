// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1, the game's one window. Every screen of the game is this window with
// a different set of its components shown; the window also holds the whole
// state of the reign. Its methods are defined in the folder of the subsystem
// they belong to: ui/ (the shell and the cues), reign/ (the ledger and the
// rules of the reign), halloffame/ (the results file and the hall list).

#include "media/mediaplayer.h"
#include "ui/scale.h"
#include "widgets/animate.h"
#include "widgets/bitbtn.h"
#include "widgets/edit.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/savedialog.h"
#include "widgets/stringgrid.h"
#include "widgets/timer.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>

class TForm1 : public QWidget {
public:
    // The platform's components, by their short names inside the window only.
    using TAnimate = platform::TAnimate;
    using TBitBtn = platform::TBitBtn;
    using TEdit = platform::TEdit;
    using TLabel = platform::TLabel;
    using TListBox = platform::TListBox;
    using TMediaPlayer = platform::TMediaPlayer;
    using TSaveDialog = platform::TSaveDialog;
    using TStringGrid = platform::TStringGrid;
    using TTimer = platform::TTimer;

    // The layout is designed at 120 dpi and scaled to the screen's
    // resolution; 0 takes the resolution of the primary screen.
    explicit TForm1(int screenDpi = 0);
    ~TForm1() override;

    // A component the start screen does not show. These are all made at
    // once, once the window's first paint is done, or as soon as any of them
    // is asked for, whichever comes first; so the first paint has only what
    // the start screen shows to make.
    template <class Component>
    class Later {
    public:
        explicit Later(TForm1* form) : form_(form) {}
        Later(const Later&) = delete;
        Later& operator=(const Later&) = delete;
        Later& operator=(Component* made)
        {
            made_ = made;
            return *this;
        }
        Component* get() const
        {
            form_->createHiddenComponents();
            return made_;
        }
        Component* operator->() const { return get(); }
        operator Component*() const { return get(); }

    private:
        TForm1* form_;
        Component* made_ = nullptr;
    };

    // Components, in the order of the layout.
    Later<TLabel> Label1{this};
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    Later<TLabel> Label4{this};
    Later<TLabel> Label5{this};
    Later<TLabel> Label6{this};
    Later<TLabel> Label7{this};
    Later<TLabel> Label8{this};
    Later<TLabel> Label9{this};
    Later<TLabel> Label10{this};
    Later<TLabel> Label11{this};
    QLabel* Image1 = nullptr;
    Later<TAnimate> Animate1{this};
    Later<QProgressBar> ProgressBar1{this};
    std::unique_ptr<TMediaPlayer> MP1;
    Later<TStringGrid> SG1{this};
    TEdit* Edit1 = nullptr;
    Later<QPushButton> Button9{this};
    Later<QPushButton> Button10{this};
    Later<QPushButton> Button11{this};
    Later<QPushButton> Button12{this};
    QPushButton* Button13 = nullptr;
    Later<TBitBtn> BitBtn1{this};
    Later<TBitBtn> BitBtn2{this};
    Later<QPushButton> Button1{this};
    Later<TBitBtn> BitBtn3{this};
    Later<TEdit> Edit2{this};
    Later<QPushButton> Button2{this};
    Later<TListBox> ListBox1{this};
    TTimer* Timer1 = nullptr;
    TSaveDialog SaveDialog1;

    // The rows of the kingdom ledger, as the grid shows them from the top:
    // the index into kol, cena and stoim and the grid's row.
    enum LedgerRow : int {
        Money = 1, // the treasury
        Gold,
        Land,
        Food,
        Peasants,
        Soldiers,
        // The three yearly investments, bought at 1 and turned into their
        // bonuses at the year's end.
        Social,
        Production,
        Science,
    };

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
    void FormActivate(QObject* Sender); // the start screen, asking for the reign's length
    void Timer1Timer(QObject* Sender);  // a tick of the count that stops the playing clip
    void BitBtn2Click(QObject* Sender); // "Выход": the player leaves the game
    void golos(const QString& path);    // a step's sound, cutting off the last one
    void anim(const QString& path);     // a step's clip, until the count reaches forty ticks

    // The ledger (reign/ledger.cpp).
    void tablica(qint32 n); // the ledger on the grid, rows Money to n
    // The grid's current cell moved: its row is the one the player trades.
    void SG1GetEditText(QObject* Sender, int ACol, int ARow, QString& Value);
    void Button9Click(QObject* Sender); // "БАЛАНС": back from the year report to the ledger

    // The course of the reign (reign/course.cpp).
    void Button13Click(QObject* Sender); // "ОК" on the start screen: the reign begins, or the player leaves
    void nach();                         // the kingdom the player inherits
    void delec();                        // a trading year opens at new prices
    void BitBtn1Click(QObject* Sender);  // "ДАЛЬШЕ": on to the next year, or to the end of the reign
    void konec();                        // the end of the reign and its score

    // The year-end settlement (reign/settlement.cpp).
    void Button10Click(QObject* Sender); // "Закончить торг": the year's report
    void Button1Click(QObject* Sender);  // "OK" under the report: the year's stroke of fortune

    // Market trading (reign/trading.cpp).
    // The entry field takes digits only.
    void Edit1KeyPress(QObject* Sender, QChar& Key);
    void Button11Click(QObject* Sender); // "Купить": buy on the chosen row
    void Button12Click(QObject* Sender); // "Продать": sell on the chosen row

    // Fortune events (reign/fortune.cpp).
    void prikol(); // draws the year's stroke of fortune
    void proc1();  // war
    void proc2();  // the wife asks for money
    void proc3();  // the daughter asks for a dowry
    void proc4();  // the banker's offer
    void proc5();  // an inheritance

    // The hall of fame (halloffame/hall.cpp).
    void BitBtn3Click(QObject* Sender); // "Аллея героев": asks the player's name
    void Button2Click(QObject* Sender); // "ОК": the reign recorded, then the hall listed

protected:
    bool event(QEvent* e) override;

private:
    static void showAll(std::initializer_list<QWidget*> widgets);
    static void hideAll(std::initializer_list<QWidget*> widgets);
    static layout::Scale screenScale(int screenDpi);
    void createComponents();
    void createHiddenComponents();
    void connectHandlers();
    void connectHiddenHandlers();
    void connectNarration();
    void connectHiddenNarration();

    void writeHeadings();
    void writeNumber(int col, int row, qint32 value);
    qint32 tradeQuantity();
    void refuseEntry();
    void trade(bool buying);
    void requestForMoney(const QString& clip, const QString& sound, const QString& requestText, const QString& question,
                         const QString& givenText, const QString& refusedText);

    const layout::Scale scale_;
    bool hiddenMade_ = false;
    bool activated_ = false;
};
