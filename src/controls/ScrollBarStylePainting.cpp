/*
 * Turns a finished ScrollBarLayout into button drawing, hit testing and rectangle lookups. It
 * keeps no state: the layout, pictures and style option all come from the caller, so answers agree
 * as long as the same layout is passed in.
 */
#include "controls/ScrollBarStylePainting.h"
#include "controls/SkinPixmaps.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComplex>

void ScrollBarStylePainting::drawButton(QPainter *painter, const QPixmap &picture,
                                        const QRect &target, bool pressed)
{
    if (picture.isNull() || target.isEmpty())
        return;
    // Two rows share the height, so a picture one pixel high has no whole row and is not drawn.
    const int rowHeight = SkinPixmaps::size(picture).height() / 2;
    if (rowHeight < 1)
        return;
    // The target gives only the position; the row is drawn at its own size, not stretched.
    const QRect source(0, pressed ? rowHeight : 0, SkinPixmaps::size(picture).width(), rowHeight);
    SkinPixmaps::drawPart(painter, target.topLeft(), picture, source);
}

bool ScrollBarStylePainting::isPressed(const QStyleOptionComplex *option,
                                       QStyle::SubControl control)
{
    // Sunken holds for the bar as a whole, and the active subcontrol tells which part is held, so
    // both are needed.
    return (option->activeSubControls & control) && (option->state & QStyle::State_Sunken);
}

QStyle::SubControl ScrollBarStylePainting::hitTest(const ScrollBarLayout &layout,
                                                   const QPoint &point)
{
    // The buttons are tested first, and the left or up one wins where they overlap on a short bar.
    if (layout.subLine.contains(point))
        return QStyle::SC_ScrollBarSubLine;
    if (layout.addLine.contains(point))
        return QStyle::SC_ScrollBarAddLine;
    if (layout.subPage.contains(point))
        return QStyle::SC_ScrollBarSubPage;
    if (layout.addPage.contains(point))
        return QStyle::SC_ScrollBarAddPage;
    // Whatever no other part claims counts as the handle, even a point outside the bar.
    return QStyle::SC_ScrollBarSlider;
}

QRect ScrollBarStylePainting::rect(const ScrollBarLayout &layout, QStyle::SubControl control)
{
    switch (control) {
    case QStyle::SC_ScrollBarSubLine:
        return layout.subLine;
    case QStyle::SC_ScrollBarAddLine:
        return layout.addLine;
    case QStyle::SC_ScrollBarSubPage:
        return layout.subPage;
    case QStyle::SC_ScrollBarAddPage:
        return layout.addPage;
    case QStyle::SC_ScrollBarSlider:
        return layout.handle;
    case QStyle::SC_ScrollBarGroove:
        return layout.groove;
    default:
        return QRect();
    }
}
