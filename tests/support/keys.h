// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key presses as the window system delivers them: with the native scan code
// of the key pressed, so that a test can play a layout whose letters are not Latin.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>
#include <QWindow>

// Native scan codes of keys on a PC keyboard, from their set 1 scan codes:
// Windows hands the scan code itself, xkb (X11, Wayland) the scan code plus 8.
namespace keycode {
#ifdef Q_OS_WIN
constexpr quint32 native(quint32 scanCode)
{
    return scanCode;
}
#else
constexpr quint32 native(quint32 scanCode)
{
    return scanCode + 8;
}
#endif
constexpr quint32 digit5 = native(0x06), digit6 = native(0x07), minus = native(0x0C), leftBracket = native(0x1A),
                  rightBracket = native(0x1B), backslash = native(0x2B);
constexpr quint32 a = native(0x1E), c = native(0x2E), n = native(0x31), v = native(0x2F), x = native(0x2D),
                  y = native(0x15), z = native(0x2C);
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
// marked as repeats or, as X does at times, not), a release; the event loop
// runs between them, as it does between a real key's repeats.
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
        QCoreApplication::processEvents();
    }
    time += 20;
    send(QEvent::KeyRelease, false);
}

Q_DECLARE_METATYPE(KeyPress)
