#pragma once

#include <QRect>

class QWidget;

// Keeps popups (lists, menus) on the screen.
class PopupPlacement
{
public:
    // The rectangle moved so that it fits in `available`: a side that sticks
    // out is moved in (right and bottom win over left and top); a rectangle
    // larger than the area shows its top-left part.
    static QRect fitInside(const QRect &popup, const QRect &available);
    // Moves a top-level widget into the available area of the screen that
    // holds its top-left corner. Moves only when needed.
    static void keepOnScreen(QWidget *popup);
};
