// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: every key-down message says whether its key was already down. The
// last one is kept as the event loop takes it, before Qt turns it into key
// events; they reach the window before the loop takes the next input message,
// since the loop takes Qt's posted delivery first.
#include "widgets/keyrepeat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>

#include <windows.h>

namespace platform {

namespace {

class KeyMessages : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
            virtualKey = quint32(msg->wParam);
            wasDown = (msg->lParam & (1 << 30)) != 0;
        }
        return false;
    }

    quint32 virtualKey = 0;
    bool wasDown = false;
};

KeyMessages* g_messages = nullptr;

} // namespace

void listenForKeyRepeats()
{
    if (g_messages || !QCoreApplication::instance())
        return;
    g_messages = new KeyMessages; // lives as long as the program
    QCoreApplication::instance()->installNativeEventFilter(g_messages);
}

std::optional<bool> systemKeyRepeat(const QKeyEvent& press)
{
    if (!g_messages || press.nativeVirtualKey() == 0 || press.nativeVirtualKey() != g_messages->virtualKey)
        return std::nullopt;
    return g_messages->wasDown;
}

} // namespace platform
