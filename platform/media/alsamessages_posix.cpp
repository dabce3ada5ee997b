// SPDX-License-Identifier: GPL-3.0-or-later
// ALSA's error handler, reached through its library loaded at run time like
// SDL's, so the game neither links to ALSA nor needs its headers.
#include "media/alsamessages.h"

#include "system/dynamiclibrary.h"

#include <QString>

#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

void (*logMessageTo)(const QString& message) = nullptr;

// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

// Worded as ALSA's own handler words it on standard error.
void logMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    QString message = QStringLiteral("ALSA lib %1:%2:(%3) %4")
                          .arg(QString::fromUtf8(file))
                          .arg(line)
                          .arg(QString::fromUtf8(function), QString::fromUtf8(text));
    if (error != 0)
        message += QStringLiteral(": ") + qt_error_string(-error);
    logMessageTo(message);
}

} // namespace

void routeAlsaMessages(void (*log)(const QString& message))
{
    const Result<void*> library = openLibrary("libasound.so.2");
    if (!library)
        return;
    const Result<void*> setHandler = librarySymbol(*library, "snd_lib_error_set_handler");
    if (!setHandler) {
        closeLibrary(*library);
        return;
    }
    logMessageTo = log;
    reinterpret_cast<SetErrorHandler> (*setHandler)(&logMessage);
}

} // namespace platform
