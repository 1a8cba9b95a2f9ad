/*
 * Supplies what the shared scroll bar style leaves open: the horizontal layout and the drawing of
 * the handle. The handle picture's width sets the handle's length, so the pictures affect hit
 * testing as well as painting.
 */
#include "controls/ScrollBarControllerStyle.h"
#include "controls/SkinPixmaps.h"

#include <QPainter>
#include <QStyleOptionSlider>

void ScrollBarControllerStyle::setPixmaps(const QPixmap &handle, const QPixmap &leftButton,
                                          const QPixmap &rightButton)
{
    m_handle = handle;
    setButtons(leftButton, rightButton);
}

ScrollBarLayout ScrollBarControllerStyle::layout(const QStyleOptionSlider *option) const
{
    if (!option)
        return ScrollBarLayout();
    const QSize left = subLineButton().isNull() ? QSize(0, 0) : subLineButton().size();
    const QSize right = addLineButton().isNull() ? QSize(0, 0) : addLineButton().size();
    // sliderPosition follows a drag even while the bar's value lags behind with tracking off.
    return ScrollBarLayout::horizontal(option->rect.size(), option->minimum, option->maximum,
                                       option->sliderPosition, left, right,
                                       SkinPixmaps::size(m_handle).width());
}

void ScrollBarControllerStyle::drawHandle(QPainter *painter, const QRect &handle) const
{
    // The picture is scaled to the rectangle, so it is squeezed when a short groove cuts the
    // handle.
    if (!handle.isEmpty() && !m_handle.isNull())
        painter->drawPixmap(handle, m_handle);
}
