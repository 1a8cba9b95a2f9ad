/*
 * Divides a scroll bar into buttons, groove, handle and page areas from its size, range and value.
 * Both functions work in the same order: the buttons, the groove they leave, the handle inside the
 * groove, then the pages on either side of the handle. When one step leaves no room they return
 * early, and the rectangles not yet reached stay empty. QRect corners are inclusive, hence the
 * many -1 terms.
 */
#include "controls/ScrollBarLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// (length - handle) x (value - minimum) / range without overflow, and never
// outside the groove when the handle is longer than the groove.
int handleOffset(int grooveLength, int handleLength, int minimum, int value, int64_t range)
{
    // The range is a divisor, so callers must pass at least 1. With a groove of 100, a handle of
    // 20, a range of 200 and a value 50 above the minimum, the offset is 80 x 50 / 200 = 20.
    const int64_t free = std::max(0, grooveLength - handleLength);
    const int64_t offset = std::clamp<int64_t>(int64_t(value) - minimum, 0, range);
    return int(free * offset / range);
}

} // namespace

ScrollBarLayout ScrollBarLayout::horizontal(QSize bar, int minimum, int maximum, int value,
                                            QSize leftButton, QSize rightButton, int handleWidth)
{
    ScrollBarLayout layout;
    // Widened before subtracting, because the distance between two ints may not fit in an int.
    const int64_t range = int64_t(maximum) - minimum;
    if (range < 1)
        return layout;
    const int width = bar.width();
    const int height = bar.height();
    // Half the picture's height is one row: a 16 x 32 picture gives a 16 x 16 button. A 0 x 0 size
    // gives an empty rectangle.
    layout.subLine =
        QRect(QPoint(0, 0), QPoint(leftButton.width() - 1, leftButton.height() / 2 - 1));
    layout.addLine = QRect(QPoint(width - rightButton.width(), 0),
                           QPoint(width - 1, rightButton.height() / 2 - 1));
    // The buttons stay usable on a bar too short for a groove.
    if (width <= leftButton.width() + rightButton.width())
        return layout;
    layout.groove =
        QRect(QPoint(leftButton.width(), 0), QPoint(width - rightButton.width() - 1, height - 1));
    const int left = layout.groove.left()
        + handleOffset(layout.groove.width(), handleWidth, minimum, value, range);
    // The cut matters when the handle is wider than the groove: 30 in a groove of 20 becomes 20.
    layout.handle = QRect(left, 0, handleWidth, height) & layout.groove;
    if (layout.handle.isEmpty())
        return layout;
    // With the handle at the groove's start the right corner falls one before the left one, which
    // makes the page empty.
    layout.subPage =
        QRect(QPoint(layout.groove.left(), 0), QPoint(layout.handle.left() - 1, height - 1));
    layout.addPage =
        QRect(QPoint(layout.handle.right() + 1, 0), QPoint(layout.groove.right(), height - 1));
    return layout;
}

ScrollBarLayout ScrollBarLayout::vertical(QSize bar, int minimum, int maximum, int value,
                                          int pageStep, QSize upButton, QSize downButton,
                                          int minimumHandleLength)
{
    ScrollBarLayout layout;
    const int64_t range = int64_t(maximum) - minimum;
    if (range < 1 || range + pageStep < 1)
        return layout;
    const int width = bar.width();
    const int height = bar.height();
    // One missing picture drops both buttons.
    const bool buttons = !upButton.isEmpty() && !downButton.isEmpty();
    if (buttons) {
        const int upHeight = upButton.height() / 2;
        const int downHeight = downButton.height() / 2;
        layout.subLine = QRect(QPoint(0, 0), QPoint(width - 1, upHeight - 1));
        layout.addLine = QRect(QPoint(0, height - downHeight), QPoint(width - 1, height - 1));
        if (height > upHeight + downHeight)
            layout.groove = QRect(QPoint(0, upHeight), QPoint(width - 1, height - downHeight - 1));
    } else {
        layout.groove = QRect(0, 0, width, height);
    }
    if (layout.groove.isEmpty())
        return layout;
    const int grooveLength = layout.groove.height();
    // The handle's share of the groove is the page's share of range plus page: a groove of 100, a
    // page of 50 and a range of 150 give 100 x 50 / 200 = 25.
    int length =
        int(int64_t(grooveLength) * std::max(0, pageStep) / (range + std::max(0, pageStep)));
    // The groove is the last limit and so beats the minimum: a minimum of 30 in a groove of 20
    // gives 20, which leaves no room to move.
    length = std::min(std::max(length, minimumHandleLength), grooveLength);
    const int top = layout.groove.top() + handleOffset(grooveLength, length, minimum, value, range);
    layout.handle = QRect(0, top, width, length);
    if (layout.handle.isEmpty())
        return layout;
    layout.subPage =
        QRect(QPoint(0, layout.groove.top()), QPoint(width - 1, layout.handle.top() - 1));
    layout.addPage =
        QRect(QPoint(0, layout.handle.bottom() + 1), QPoint(width - 1, layout.groove.bottom()));
    return layout;
}
