#include "controls/CScrollBarStyle.h"

#include "controls/ScrollBarStylePainting.h"

#include <QPainter>
#include <QStyleOptionSlider>

void CScrollBarStyle::setPixmaps(const QPixmap &upButton, const QPixmap &downButton,
                                 const QPixmap &handleTop, const QPixmap &handleBottom,
                                 const QPixmap &handleMiddle, const QPixmap &handleFill)
{
    m_upButton = upButton;
    m_downButton = downButton;
    m_handleTop = handleTop;
    m_handleBottom = handleBottom;
    m_handleMiddle = handleMiddle;
    m_handleFill = handleFill;
}

ScrollBarLayout CScrollBarStyle::layout(const QStyleOptionSlider *option) const
{
    if (!option || option->orientation != Qt::Vertical)
        return ScrollBarLayout();
    const QSize up = m_upButton.isNull() ? QSize() : m_upButton.size();
    const QSize down = m_downButton.isNull() ? QSize() : m_downButton.size();
    const int pieces = m_handleTop.height() + m_handleBottom.height() + m_handleMiddle.height();
    m_layout = ScrollBarLayout::vertical(option->rect.size(), option->minimum, option->maximum,
                                         option->sliderPosition, option->pageStep, up, down,
                                         pieces);
    return m_layout;
}

int CScrollBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                               QStyleHintReturn *returnData) const
{
    if (hint == SH_Slider_StopMouseOverSlider)
        return true;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

void CScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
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
    ScrollBarStylePainting::drawButton(painter, m_upButton, rects.subLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarSubLine));
    ScrollBarStylePainting::drawButton(painter, m_downButton, rects.addLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarAddLine));
    drawHandle(painter, rects.handle);
}

void CScrollBarStyle::drawHandle(QPainter *painter, const QRect &handle) const
{
    if (handle.isEmpty())
        return;
    const int top = handle.top() + m_handleTop.height();        // first row after the top piece
    const int bottom = handle.bottom() + 1 - m_handleBottom.height(); // first row of the bottom piece
    if (!m_handleTop.isNull())
        painter->drawPixmap(handle.left(), handle.top(), m_handleTop);
    if (!m_handleBottom.isNull())
        painter->drawPixmap(handle.left(), bottom, m_handleBottom);
    const auto fill = [&](int from, int to) {
        if (to > from && !m_handleFill.isNull())
            painter->drawPixmap(QRect(handle.left(), from, handle.width(), to - from), m_handleFill);
    };
    if (m_handleMiddle.isNull()) {
        fill(top, bottom);
        return;
    }
    const int middleTop = top + (bottom - top - m_handleMiddle.height()) / 2;
    fill(top, middleTop);
    painter->drawPixmap(handle.left(), middleTop, m_handleMiddle);
    fill(middleTop + m_handleMiddle.height(), bottom);
}

QStyle::SubControl CScrollBarStyle::hitTestComplexControl(ComplexControl control,
                                                          const QStyleOptionComplex *option,
                                                          const QPoint &point,
                                                          const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::hitTestComplexControl(control, option, point, widget);
    return ScrollBarStylePainting::hitTest(layout(bar), point);
}

QRect CScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                      SubControl subControl, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::subControlRect(control, option, subControl, widget);
    return ScrollBarStylePainting::rect(layout(bar), subControl);
}
