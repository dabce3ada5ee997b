// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/handler.h"

#include "system/errors.h"
#include "widgets/dialogs.h"

#include <new>

namespace platform {

// Runs a handler and shows what it throws in an error box, ending the text with a period where
// needed: "Disk full" gains one, "Done!" does not, as its last code is 33.
QString errorBoxText(const QString& message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void runHandler(const std::function<void()>& handler)
{
    // bad_alloc derives from std::exception, so its clause must come first for the fixed text to
    // be used.
    try {
        handler();
    } catch (const Exception& e) {
        showErrorBox(errorBoxText(e.message()));
    } catch (const std::bad_alloc&) {
        showErrorBox(errorBoxText(QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
        showErrorBox(errorBoxText(QString::fromUtf8(e.what())));
    }
}

} // namespace platform
