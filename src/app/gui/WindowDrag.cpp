/*
 * Drags a frameless window, either by handing the move to the compositor or by moving the window
 * with the pointer. The press picks the way and records it in m_following, which later moves
 * consult; followed positions pass through barOnScreen so that the bar stays reachable.
 */
#include "app/WindowDrag.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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
    // Following is the default and is dropped only once the system move has started, so a missing
    // window handle or a refusal still leaves a working drag.
    m_following = true;
    if (!window || !compositorMoves())
        return;
    QWindow *handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        m_following = false;
}

QPoint WindowDrag::barOnScreen(const QPoint &wanted, const QSize &size, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return wanted;
    const QPoint middle = wanted + QPoint(size.width() / 2, kBarHeight / 2);
    const auto distance = [&middle](const QRect &area) {
        // Zero while the middle lies within the area's span, else the gap: with right() at 1919, a
        // middle at x 2000 gives 81.
        const int dx = std::max({area.left() - middle.x(), 0, middle.x() - area.right()});
        const int dy = std::max({area.top() - middle.y(), 0, middle.y() - area.bottom()});
        return qint64(dx) * dx + qint64(dy) * dy;
    };
    const QRect area =
        *std::min_element(areas.begin(), areas.end(), [&](const QRect &a, const QRect &b) {
            return distance(a) < distance(b);
        });
    // QRect::right() is left + width - 1, hence the + 1: in an area 0 to 1919, a window 800 wide
    // stops at x 1120. The outer max makes the left edge win when the window is wider than the
    // area.
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - kBarHeight));
    return QPoint(x, y);
}

void WindowDrag::follow(QWidget *window, const QPoint &globalPointer) const
{
    if (!m_following || !window)
        return;
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    window->move(barOnScreen(globalPointer - m_pressInWindow, window->size(), areas));
}
