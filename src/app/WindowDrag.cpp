/*
 * Decides at the press who moves the window for the whole drag; follow() acts only if the
 * compositor did not take over.
 */
#include "app/WindowDrag.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {
int g_compositorMovesOverride = -1;
}

bool WindowDrag::compositorMoves()
{
    if (g_compositorMovesOverride >= 0)
        return g_compositorMovesOverride != 0;
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowDrag::setCompositorMovesForTest(int moves)
{
    g_compositorMovesOverride = moves;
}

void WindowDrag::press(QWidget *window, const QPoint &pressInWindow)
{
    m_pressInWindow = pressInWindow;
    m_following = true;
    if (!window || !compositorMoves())
        return;
    QWindow *handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        m_following = false;
}

void WindowDrag::follow(QWidget *window, const QPoint &globalPointer) const
{
    // With the press at (20, 5) and the pointer now at (500, 300), the window goes to (480, 295).
    if (m_following && window)
        window->move(globalPointer - m_pressInWindow);
}
