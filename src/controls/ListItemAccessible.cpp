/*
 * Answers a screen reader's questions about one item by asking the list's AccessibleControl each
 * time, so no text or rectangle is kept that could go stale.
 */
#include "controls/ListItemAccessible.h"

#include "controls/AccessibleControl.h"

#include <QAccessible>

ListItemAccessible::ListItemAccessible(QWidget *list, AccessibleControl *control, int index)
    : m_list(list), m_control(control), m_index(index)
{}

bool ListItemAccessible::isValid() const
{
    // m_list turns null when the widget is destroyed, and is tested first because m_control is a
    // plain pointer. An index left over from a longer list is invalid too.
    return m_list && m_index < m_control->accessibleItemCount();
}

QWindow *ListItemAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ListItemAccessible::parent() const
{
    return m_list ? QAccessible::queryAccessibleInterface(m_list) : nullptr;
}

QString ListItemAccessible::text(QAccessible::Text type) const
{
    if (!isValid() || type != QAccessible::Name)
        return QString();
    return m_control->accessibleItemName(m_index);
}

QRect ListItemAccessible::rect() const
{
    if (!isValid())
        return QRect();
    // The item's rectangle is in list coordinates, while screen readers expect screen coordinates.
    const QRect item = m_control->accessibleItemRect(m_index);
    return QRect(m_list->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::State ListItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invisible = true;
        return state;
    }
    const bool current = m_control->accessibleCurrentItem() == m_index;
    state.selectable = true;
    state.focusable = true;
    state.selected = current;
    // The keyboard focus is held by the list widget, so its current item counts as focused while
    // the list has it.
    state.focused = current && m_list->hasFocus();
    if (!m_list->isVisible())
        state.invisible = true;
    return state;
}
