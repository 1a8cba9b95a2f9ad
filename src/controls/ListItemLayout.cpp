/*
 * Computes the rectangles of a list's rows from their index. Row height and pitch depend on the
 * mode, stacked rows or an item picture, and both place and listHeight build on them.
 */
#include "controls/ListItemLayout.h"

#include <algorithm>

ListItemLayout::ListItemLayout(int itemHeight, int itemSpacing)
    : m_itemHeight(itemHeight), m_itemSpacing(itemSpacing)
{}

void ListItemLayout::setItemPicture(QSize pictureRowSize, QPoint firstItemPosition,
                                    QRect numberRect, QRect textRect, int itemSpacing)
{
    m_picture = true;
    m_pictureRowSize = pictureRowSize;
    m_firstItemPosition = firstItemPosition;
    m_numberRect = numberRect;
    m_textRect = textRect;
    m_itemSpacing = itemSpacing;
    m_itemHeight = pictureRowSize.height();
}

int ListItemLayout::itemHeight() const
{
    if (m_picture)
        return m_pictureRowSize.height();
    return m_itemHeight < 1 ? m_fontHeight + 2 : m_itemHeight;
}

int ListItemLayout::pitch() const
{
    if (!m_picture && m_itemHeight < 1)
        return itemHeight();
    // Kept at 1 or more, so a large negative spacing cannot put rows on top of each other or
    // reverse their order.
    return std::max(1, itemHeight() + m_itemSpacing);
}

void ListItemLayout::place(ListItem *item, int index) const
{
    const int offset = index * pitch();
    if (m_picture) {
        item->itemRect = QRect(m_firstItemPosition + QPoint(0, offset), m_pictureRowSize);
        item->numberRect = m_numberRect.translated(0, offset);
        item->textRect = m_textRect.translated(0, offset);
        return;
    }
    // The corner points of a QRect are inclusive, hence the -1. With width 100, margins 1, height
    // 18 and spacing 2, item 1 runs from (1, 21) to (98, 38).
    item->itemRect =
        QRect(QPoint(m_marginLeft, m_marginTop + offset),
              QPoint(m_listWidth - m_marginLeft - 1, m_marginTop + offset + itemHeight() - 1));
    item->textRect = item->itemRect.adjusted(m_insetX, m_insetY, -m_insetX, -m_insetY);
    item->numberRect = QRect();
}

int ListItemLayout::listHeight(int count) const
{
    if (count < 1)
        return 2 * m_marginTop;
    // The last row adds no spacing: three such rows give 2 + 40 + 18 = 60.
    return 2 * m_marginTop + (count - 1) * pitch() + itemHeight();
}
