#pragma once

#include "controls/ListItem.h"
#include "controls/ListItemLayout.h"

#include <QList>
#include <QPixmap>

class QFontMetrics;

// The entries of a combo box or popup menu with their layout, the current
// index and the widest text seen (for widening the list).
class ItemList
{
public:
    ListItemLayout layout;
    bool autoWiden = true;
    int firstItemNumber = 1;

    void add(const QString &text, bool italic, const QVariant &data, const QFontMetrics &metrics);
    void clear();
    // Places every item again (after the layout changed).
    void relayout();
    int count() const { return int(m_items.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    const ListItem &at(int index) const { return m_items.at(index); }
    QString text(int index) const { return contains(index) ? m_items.at(index).text : QString(); }
    bool setText(int index, const QString &text);
    QVariant data(int index) const { return contains(index) ? m_items.at(index).data : QVariant(); }
    const QList<ListItem> &items() const { return m_items; }
    int widestText() const { return m_widestText; }
    // How much wider than the first item's text area the list must be to show
    // the widest text, or 0.
    int widening() const;

private:
    QList<ListItem> m_items;
    int m_widestText = 0;
};
