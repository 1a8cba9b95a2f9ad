#pragma once

#include <QPersistentModelIndex>
#include <QTableWidget>

// The update dialog's table: remembers the release-notes cell under a mouse
// press, so its button pops up again when the pointer leaves it.
class MyTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int kReleaseNotesColumn = 4;
    using QTableWidget::QTableWidget;

    QTableWidgetItem *pressedItem() const { return m_pressedItem; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTableWidgetItem *m_pressedItem = nullptr;
    QPersistentModelIndex m_pressedIndex;
};
