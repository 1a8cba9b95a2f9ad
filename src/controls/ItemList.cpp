/*
 * Keeps menu entries together with the rectangles the layout gives them, and tracks the widest
 * text so that a list can be sized to fit.
 */
#include "controls/ItemList.h"

#include <QFontMetrics>
#include <algorithm>

void ItemList::add(const QString &text, bool italic, const QVariant &data,
                   const QFontMetrics &metrics)
{
    ListItem item;
    item.text = text;
    item.italic = italic;
    item.data = data;
    layout.setFontHeight(metrics.height());
    // Placed before the append, while count() is still the new item's own index.
    layout.place(&item, count());
    m_items.append(item);
    if (autoWiden)
        m_widestText = std::max(m_widestText, metrics.horizontalAdvance(text));
}

void ItemList::clear()
{
    m_items.clear();
    m_widestText = 0;
}

void ItemList::relayout()
{
    for (int i = 0; i < count(); ++i)
        layout.place(&m_items[i], i);
}

bool ItemList::setText(int index, const QString &text)
{
    if (!contains(index))
        return false;
    m_items[index].text = text;
    return true;
}

int ItemList::widening() const
{
    if (!autoWiden || m_items.isEmpty())
        return 0;
    // With a widest text of 120 and a first text area of 100 the result is 20; a narrower text
    // gives 0.
    return std::max(0, m_widestText - m_items.first().textRect.width());
}
