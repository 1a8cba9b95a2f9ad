/*
 * Tracks the release-notes cell under a press and raises its button when the pointer moves off it.
 * Each handler updates this state before the base class passes the event on, so the delegate has
 * the last word.
 */
#include "update/MyTableWidget.h"

#include <QMouseEvent>

void MyTableWidget::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == kReleaseNotesColumn) {
        m_pressedItem = itemFromIndex(index);
        m_pressedIndex = index;
    }
    QTableWidget::mousePressEvent(event);
}

void MyTableWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedItem && indexAt(event->position().toPoint()) != QModelIndex(m_pressedIndex))
        m_pressedItem->setData(Qt::DisplayRole, 0);
    QTableWidget::mouseMoveEvent(event);
}

void MyTableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedItem = nullptr;
    m_pressedIndex = QPersistentModelIndex();
    QTableWidget::mouseReleaseEvent(event);
}
