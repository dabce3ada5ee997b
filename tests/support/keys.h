// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key presses as the X server delivers them: with the keycode of the key
// pressed, so that a test can play a layout whose letters are not Latin.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

// xkb keycodes of keys on a PC keyboard.
namespace keycode {
constexpr quint32 digit5 = 14, digit6 = 15, minus = 20, leftBracket = 34, rightBracket = 35, backslash = 51;
constexpr quint32 a = 38, c = 54, n = 57, v = 55, x = 53, y = 29, z = 52;
} // namespace keycode

struct KeyPress {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    quint32 scanCode;
};

// Press and release on the widget that has the focus, or on `target`.
inline void pressKey(const KeyPress& k, QWidget* target = nullptr)
{
    QWidget* w = target ? target : QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.scanCode, 0, 0, k.text);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.scanCode, 0, 0, k.text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A key held down, as the system delivers it to the window of the focused
// widget: a press, `repeats` repeats (a release and a press at one moment,
// marked as repeats or, as X does at times, not), a release.
inline void holdKey(Qt::Key key, int repeats, bool marked)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    quint64 time = 1000000;
    auto send = [&](QEvent::Type type, bool repeat) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) // the window is gone
            return;
        QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
        e.setTimestamp(time);
        QApplication::sendEvent(focus->window()->windowHandle(), &e);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        time += 40;
        send(QEvent::KeyRelease, marked);
        send(QEvent::KeyPress, marked);
    }
    time += 20;
    send(QEvent::KeyRelease, false);
}

Q_DECLARE_METATYPE(KeyPress)
