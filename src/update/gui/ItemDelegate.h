#pragma once

#include <QStyledItemDelegate>

// Draws the update dialog's check boxes centred in their cells and its
// release-notes cells as push buttons, and toggles the boxes on a click
// inside them or on Space.
class ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool m_pressed = false;
    int m_pressedRow = -1;
};
