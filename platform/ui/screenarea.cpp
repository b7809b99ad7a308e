/*
 * Answers the rectangle kept in the program context if one is set, else the available geometry of
 * a screen found through the window, its parent or the primary screen.
 */
#include "platform/ui/screenarea.h"

#include "platform/context.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vq {

namespace {
    struct ScreenAreaOverride {
        QRect area;
    };
} // namespace

QRect screenArea(const QWidget* window)
{
    const QRect pretended = context().part<ScreenAreaOverride>().area;
    if (!pretended.isEmpty())
        return pretended;
    const QScreen* screen = nullptr;
    if (window) {
        const QWidget* top = window->window();
        if (top->parentWidget())
            screen = top->parentWidget()->screen();
        // Once shown, a window counts by its own screen, even when its parent stands on another.
        if (!screen || top->isVisible())
            screen = top->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void setScreenAreaOverride(const QRect& area) { context().part<ScreenAreaOverride>().area = area; }

} // namespace vq
