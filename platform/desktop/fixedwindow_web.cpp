// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page is the window. Its canvas takes the window's size,
// the window fills it without a frame of Qt's drawing, and the page's title
// follows the window's caption.
#include "desktop/fixedwindow.h"

#include <QEvent>
#include <QWidget>

#include <emscripten.h>

namespace platform {
namespace {

// clang-format off
EM_JS(void, fitCanvas, (int width, int height), {
    for (const canvas of Module.qtContainerElements || []) {
        canvas.style.width = width + "px";
        canvas.style.height = height + "px";
    }
});
// clang-format on

// clang-format off
EM_JS(void, setPageTitle, (const char* title), { document.title = UTF8ToString(title); });
// clang-format on

class CaptionAsTitle : public QObject {
public:
    explicit CaptionAsTitle(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            setPageTitle(static_cast<QWidget*>(watched)->windowTitle().toUtf8().constData());
        return false;
    }
};

} // namespace

void fixWindowSize(QWidget& window, int width, int height)
{
    window.setFixedSize(width, height);
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.move(0, 0);
    fitCanvas(width, height);
    setPageTitle(window.windowTitle().toUtf8().constData());
    new CaptionAsTitle(&window);
}

} // namespace platform
