/*
 * Brings a popup's frame into the available area of one screen. keepOnScreen measures the frame
 * and picks the screen, fitInside works out the shift on plain rectangles, and that shift is then
 * added to the widget's position.
 */
#include "controls/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect PopupPlacement::fitInside(const QRect &popup, const QRect &available)
{
    if (available.isEmpty())
        return popup;
    int dx = 0;
    int dy = 0;
    if (popup.left() < available.left())
        dx = available.left() - popup.left();
    // In an area of 0 to 99, a popup 20 wide at left 90 has its right edge at 109, so dx is -10
    // and it lands at 80.
    if (popup.right() > available.right())
        dx = available.right() - popup.right();
    if (popup.top() < available.top())
        dy = available.top() - popup.top();
    if (popup.bottom() > available.bottom())
        dy = available.bottom() - popup.bottom();
    QRect moved = popup.translated(dx, dy);
    // The shift for the right edge can push a wide popup out on the left: 150 wide at 0 in an area
    // of 0 to 99 goes to -50, and is set back to 0 here.
    if (moved.left() < available.left())
        moved.moveLeft(available.left());
    if (moved.top() < available.top())
        moved.moveTop(available.top());
    return moved;
}

void PopupPlacement::keepOnScreen(QWidget *popup)
{
    if (!popup)
        return;
    // The frame is what must fit (a platform may give even a popup one).
    const QRect frame = popup->frameGeometry();
    // No screen is found when the corner lies outside all of them, so the popup's own screen and
    // then the primary one stand in.
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = popup->screen() ? popup->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = fitInside(frame, screen->availableGeometry());
    if (fitted.topLeft() != frame.topLeft())
        popup->move(popup->pos() + (fitted.topLeft() - frame.topLeft()));
}
