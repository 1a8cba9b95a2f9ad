/*
 * Answers Qt's painting, hit testing and rectangle queries for a scroll bar. Each of them asks the
 * subclass for a layout made from the current option, so the drawn parts and the parts that react
 * to the mouse match. ScrollBarStylePainting then does the shared work, and the subclass draws the
 * handle. Other controls go to QCommonStyle.
 */
#include "controls/SkinnedScrollBarStyle.h"

#include "controls/ScrollBarStylePainting.h"

#include <QStyleOptionSlider>

// Does not repaint: the widget that uses the style must call update() after a change.
void SkinnedScrollBarStyle::setButtons(const QPixmap &subLine, const QPixmap &addLine)
{
    m_subLine = subLine;
    m_addLine = addLine;
}

int SkinnedScrollBarStyle::styleHint(StyleHint hint, const QStyleOption *option,
                                     const QWidget *widget, QStyleHintReturn *returnData) const
{
    // Holding the mouse on a page area repeats the page step; this hint ends the repeat once the
    // handle reaches the pointer.
    if (hint == SH_Slider_StopMouseOverSlider)
        return true;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

void SkinnedScrollBarStyle::drawComplexControl(ComplexControl control,
                                               const QStyleOptionComplex *option, QPainter *painter,
                                               const QWidget *widget) const
{
    // The cast gives null for an option of another type, so the control value alone is not enough
    // to go on.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ScrollBarLayout rects = layout(bar);
    // A layout with buttons but no handle is not empty, so a bar too short for a groove still
    // shows its buttons.
    if (rects.isEmpty())
        return;
    ScrollBarStylePainting::drawButton(painter, m_subLine, rects.subLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarSubLine));
    ScrollBarStylePainting::drawButton(painter, m_addLine, rects.addLine,
                                       ScrollBarStylePainting::isPressed(bar, SC_ScrollBarAddLine));
    // The rectangle may be empty here, so each drawHandle() must cope with that.
    drawHandle(painter, rects.handle);
}

QStyle::SubControl SkinnedScrollBarStyle::hitTestComplexControl(ComplexControl control,
                                                                const QStyleOptionComplex *option,
                                                                const QPoint &point,
                                                                const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::hitTestComplexControl(control, option, point, widget);
    return ScrollBarStylePainting::hitTest(layout(bar), point);
}

QRect SkinnedScrollBarStyle::subControlRect(ComplexControl control,
                                            const QStyleOptionComplex *option,
                                            SubControl subControl, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QCommonStyle::subControlRect(control, option, subControl, widget);
    // QScrollBar turns a drag into a value from the groove and handle rectangles, so the groove
    // must be reported although it is not painted.
    return ScrollBarStylePainting::rect(layout(bar), subControl);
}
