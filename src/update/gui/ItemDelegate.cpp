/*
 * Paints and handles the cells of the update table by column. The release-notes column keeps its
 * button state in the cell's display value, 0 for raised and anything else for sunken:
 * editorEvent() writes it and paint() reads it. The two check columns are drawn centred and
 * toggled through the model's check state. Other columns go to the base class unchanged.
 */
#include "update/ItemDelegate.h"

#include "update/MyTableWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

bool isCheckColumn(const QModelIndex &index)
{
    return index.column() == 0 || index.column() == 1;
}

int margin(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QRect centred(const QSize &size, const QRect &within)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, within);
}

} // namespace

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    if (index.column() == MyTableWidget::kReleaseNotesColumn) {
        QStyleOptionButton button;
        button.rect = option.rect;
        button.text = tr("Release Notes");
        button.fontMetrics = option.fontMetrics;
        button.direction = option.direction;
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        // The style draws a disabled button from the palette's disabled
        // colours; the state flag alone does not change them.
        button.palette = option.palette;
        if (!enabled)
            button.palette.setCurrentColorGroup(QPalette::Disabled);
        button.state =
            (index.data(Qt::DisplayRole).toInt() != 0 ? QStyle::State_Sunken : QStyle::State_Raised)
            | (enabled ? QStyle::State_Enabled : QStyle::State_None);
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
        return;
    }
    if (isCheckColumn(index)) {
        const int m = margin(option);
        QStyleOptionViewItem centredOption(option);
        const QSize box(option.decorationSize.width() + 5, option.decorationSize.height());
        centredOption.rect = centred(box, option.rect.adjusted(m, 0, -m, 0));
        QStyledItemDelegate::paint(painter, centredOption, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

bool ItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // This runs before the column is looked at, so a release over any cell that reaches the
    // delegate ends the press.
    if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
        m_pressedRow = -1;
    }
    if (index.column() == MyTableWidget::kReleaseNotesColumn) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = true;
            m_pressedRow = index.row();
            // Writing the value makes the model announce a change, which repaints the cell as
            // pressed. Returning false leaves the view to go on with its own handling.
            model->setData(index, 1, Qt::DisplayRole);
            return false;
        case QEvent::MouseButtonRelease:
            model->setData(index, 0, Qt::DisplayRole);
            return false;
        case QEvent::MouseMove:
            // MyTableWidget raises the button when the pointer leaves the cell; this sinks it
            // again when the pointer comes back to the row where the press began.
            if (m_pressed && index.row() == m_pressedRow)
                model->setData(index, 1, Qt::DisplayRole);
            return false;
        default:
            return false;
        }
    }
    if (!isCheckColumn(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    const Qt::ItemFlags flags = model->flags(index);
    const QVariant state = index.data(Qt::CheckStateRole);
    // A cell without a check state holds no box, so there is nothing to toggle.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !state.isValid())
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const int m = margin(option);
        // The base class draws the box inset by a margin, so the area that takes clicks is shifted
        // right to follow it. With a margin of 3 and a cell 60 wide at x 0, the strip runs from 6
        // to 59 and a box 16 wide takes clicks from 25 to 40.
        const QRect within(option.rect.x() + 2 * m, option.rect.y(), option.rect.width() - 2 * m,
                           option.rect.height());
        const QRect box = centred(option.decorationSize, within);
        if (!box.contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            return false;
    } else if (event->type() == QEvent::KeyPress) {
        // Keys have no position, so they skip the box test and go straight to the toggle.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
    } else {
        // Presses and double-clicks are taken so the view does not act on them.
        return event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick;
    }
    // A partly checked box becomes checked, as an unchecked one does.
    const auto checked = Qt::CheckState(state.toInt()) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, checked, Qt::CheckStateRole);
}
