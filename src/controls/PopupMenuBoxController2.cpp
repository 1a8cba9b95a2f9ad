/*
 * Shows the current item's text on a filled rectangle and asks ItemSelector to open the list on a
 * left press. canOpenList narrows the base class's rule by the number of entries.
 */
#include "controls/PopupMenuBoxController2.h"

#include <QMouseEvent>
#include <QPainter>

PopupMenuBoxController2::PopupMenuBoxController2(QWidget *parent, const QRect &geometry,
                                                 int itemHeight, int itemSpacing, bool autoWiden)
    : ItemSelector(parent)
{
    setObjectName(QStringLiteral("PopupMenuBoxController2"));
    setGeometry(geometry);
    m_items.layout = ListItemLayout(itemHeight, itemSpacing);
    // Stacked rows take their width from this, so the list starts out as wide as the control.
    m_items.layout.setListWidth(geometry.width());
    m_items.autoWiden = autoWiden;
}

bool PopupMenuBoxController2::canOpenList() const
{
    if (!ItemSelector::canOpenList())
        return false;
    // With the option off, one entry is not enough to open the list, but two are.
    return count() > 1 || m_openWithOneItem;
}

void PopupMenuBoxController2::paintControl(QPainter *painter)
{
    const QColor &fill = isEnabled() ? m_colours.background : m_colours.disabledBackground;
    if (fill.isValid())
        painter->fillRect(rect(), fill);
    // Only the top edge moves, down by one pixel.
    drawCurrentText(painter, rect().adjusted(0, 1, 0, 0));
}

void PopupMenuBoxController2::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        slotOpenPopup();
}

void PopupMenuBoxController2::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = false;
    update();
}
