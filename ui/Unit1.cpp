// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's life: its creation, its first activation and its closing.

#include "ui/Unit1.h"

#include "widgets/handler.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TForm1::TForm1(int screenDpi) : scale_(screenScale(screenDpi))
{
    createComponents();
    connectHandlers();
    connectNarration();
    Timer1->setEnabled(true);
}

// The window's sound player goes with it and stops a sound still playing;
// the program's one sound output stays open until the program ends.
TForm1::~TForm1() = default;

bool TForm1::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
        if (!activated_ && !e->spontaneous()) {
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
        }
        break;
    case QEvent::Paint:
        // Queued, so that the paint is finished and flushed first.
        if (!hiddenMade_)
            QMetaObject::invokeMethod(this, &TForm1::createHiddenComponents, Qt::QueuedConnection);
        break;
    case QEvent::WindowActivate:
        // Only the first activation prepares the start screen: the focus
        // coming back from a dialog must not reset the year.
        if (!activated_) {
            activated_ = true;
            platform::runHandler([this] { FormActivate(this); });
        }
        break;
    default: break;
    }
    return QWidget::event(e);
}

void TForm1::FormActivate(QObject*)
{
    god = 1200;
    Edit1->show();
    Edit1->setFocus();
}

void TForm1::BitBtn2Click(QObject*)
{
    close();
}

void TForm1::showAll(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        w->show();
}

void TForm1::hideAll(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* w : widgets)
        w->hide();
}
