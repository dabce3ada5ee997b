// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A QtTest program on Windows' own platform, whatever the suites' platform is
// (offscreen under Wine): for what only real windows of the system show,
// their frames and their key messages. Needs a screen (Wine's X display).

#include <QApplication>
#include <QtTest>

#define WINDOWS_PLATFORM_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", "windows");                                                                         \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
