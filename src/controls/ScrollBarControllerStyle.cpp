#include "controls/ScrollBarControllerStyle.h"

#include "controls/ScrollBarStylePainting.h"

#include <QPainter>
#include <QStyleOptionSlider>

void ScrollBarControllerStyle::setPixmaps(const QPixmap &handle, const QPixmap &leftButton,
                                          const QPixmap &rightButton)
{
    m_handle = handle;
    m_leftButton = leftButton;
    m_rightButton = rightButton;
}

ScrollBarLayout ScrollBarControllerStyle::layout(const QStyleOptionSlider *option) const
{
    if (!option)
        return ScrollBarLayout();
    const QSize left = m_leftButton.isNull() ? QSize(0, 0) : m_leftButton.size();
    const QSize right = m_rightButton.isNull() ? QSize(0, 0) : m_rightButton.size();
    m_layout = ScrollBarLayout::horizontal(option->rect.size(), option->minimum, option->maximum,
                                           option->sliderPosition, left, right,
                                           m_handle.width());
    return m_layout;
}

int ScrollBarControllerStyle::styleHint(StyleHint hint, const QStyleOption *option,
                                        const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_Slider_StopMouseOverSlider)
        return true;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

void ScrollBarControllerStyle::drawComplexControl(ComplexControl control,
                                                  const QStyleOptionComplex *option,
                                                  QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ScrollBarLayout rects = layout(bar);
    if (rects.isEmpty())
        return;
    ScrollBarStylePainting::drawButton(painter, m_leftButton, rects.subLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarSubLine));
    ScrollBarStylePainting::drawButton(painter, m_rightButton, rects.addLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarAddLine));
    if (!rects.handle.isEmpty() && !m_handle.isNull())
        painter->drawPixmap(rects.handle, m_handle);
}

QStyle::SubControl ScrollBarControllerStyle::hitTestComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, const QPoint &point,
    const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::hitTestComplexControl(control, option, point, widget);
    return ScrollBarStylePainting::hitTest(layout(bar), point);
}

QRect ScrollBarControllerStyle::subControlRect(ComplexControl control,
                                               const QStyleOptionComplex *option,
                                               SubControl subControl, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::subControlRect(control, option, subControl, widget);
    return ScrollBarStylePainting::rect(layout(bar), subControl);
}
