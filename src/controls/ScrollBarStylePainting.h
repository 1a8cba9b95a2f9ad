#pragma once

#include "controls/ScrollBarLayout.h"

#include <QStyle>

class QPainter;
class QPixmap;
class QStyleOptionComplex;

// What the two skinned scroll bar styles share: button drawing from two-row
// pictures, and hit testing and rectangle queries from a layout.
class ScrollBarStylePainting
{
public:
    // The upper half of a button picture, or the lower half while pressed.
    static void drawButton(QPainter *painter, const QPixmap &picture, const QRect &target,
                           bool pressed);
    static bool isPressed(const QStyleOptionComplex *option, QStyle::SubControl control);
    static QStyle::SubControl hitTest(const ScrollBarLayout &layout, const QPoint &point);
    static QRect rect(const ScrollBarLayout &layout, QStyle::SubControl control);
};
