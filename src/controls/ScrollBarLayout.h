#pragma once

#include <QRect>
#include <QSize>

// The rectangles of the skinned scroll bars, computed anew for every paint,
// hit test and rectangle query. A bar whose range is empty has only empty
// rectangles and draws nothing.
struct ScrollBarLayout {
    QRect subLine; // left or up button
    QRect addLine; // right or down button
    QRect groove;
    QRect handle;
    QRect subPage; // groove before the handle
    QRect addPage; // groove after the handle

    bool isEmpty() const { return handle.isEmpty() && subLine.isEmpty() && addLine.isEmpty(); }

    // A horizontal bar with end buttons: the handle as wide as its picture,
    // moving along the groove between the buttons. Button sizes are those of
    // the pictures, which hold two rows (normal, pressed).
    static ScrollBarLayout horizontal(QSize bar, int minimum, int maximum, int value,
                                      QSize leftButton, QSize rightButton, int handleWidth);

    // A vertical bar whose handle length follows the page step, never shorter
    // than its pieces. Without both button pictures the groove is the whole bar.
    static ScrollBarLayout vertical(QSize bar, int minimum, int maximum, int value, int pageStep,
                                    QSize upButton, QSize downButton, int minimumHandleLength);
};
