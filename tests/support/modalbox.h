// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a real modal box: `act` runs on it as soon as it is up.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void whenBoxShown(const std::function<void(QDialog*)>& act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}
