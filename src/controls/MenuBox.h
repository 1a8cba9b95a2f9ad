#pragma once

#include "controls/AccessibleControl.h"
#include "controls/ListItem.h"
#include "controls/WheelAccumulator.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

// The list the combo boxes and popup menus open: a popup window (deleted when
// it closes) or, inside a list frame or a dialog, a plain child. Items carry
// their own rectangles. Mouse, keys and wheel move a highlight; choosing emits
// activated and selected.
class MenuBox : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    enum class Kind { Popup, Embedded };

    explicit MenuBox(QWidget *parent, Kind kind = Kind::Popup);
    ~MenuBox() override;

    virtual void addItem(const ListItem &item);
    int count() const { return int(m_items.size()); }
    const ListItem &item(int index) const { return m_items.at(index); }
    QString itemText(int index) const;
    void setItemText(int index, const QString &text);
    // The row under a point in the list, or -1.
    int itemAt(QPoint point) const;

    // Highlights an item without any signal.
    virtual void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    bool isPressedMark() const { return m_pressed; }

    void setItemImage(const QPixmap &image)
    {
        m_itemImage = image;
        update();
    }
    void setItemBackgroundColour(const QColor &colour) { m_itemBackground = colour; }
    void setHighlightedBackgroundColour(const QColor &colour) { m_highlightedBackground = colour; }
    void setHighlightedTextColour(const QColor &colour) { m_highlightedText = colour; }
    void setItemTextColour(const QColor &colour) { m_itemText = colour; }
    void setPressedHighlightTextColour(const QColor &colour) { m_pressedHighlightText = colour; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setFirstItemNumber(int number) { m_firstItemNumber = number; }
    int firstItemNumber() const { return m_firstItemNumber; }

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    QString accessibleText() const override;
    int accessibleItemCount() const override { return count(); }
    QString accessibleItemName(int index) const override;
    int accessibleCurrentItem() const override { return m_currentIndex; }
    QRect accessibleItemRect(int index) const override;

signals:
    void activated(int itemId);
    void selected(int itemId);
    void destroyMenuBox();
    void highlighted(int itemId);
    void mouseWheelScrollUp();
    void mouseWheelScrollDown();
    void escapePressed();

protected:
    virtual void paintItems(QPainter *painter);
    virtual void chooseCurrent();
    virtual void highlightItem(int index);
    virtual void previousItem(int step = 1);
    virtual void nextItem(int step = 1);
    virtual void chooseOnReturn();
    virtual void escape();

    bool isPopup() const { return m_kind == Kind::Popup; }
    void closeList();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // Press and double-click handling, seen through the event filter on the
    // list. A double-click is another press.
    virtual void pressAt(QMouseEvent *event);
    virtual void doubleClickAt(QMouseEvent *event);

    QList<ListItem> m_items;
    int m_currentIndex = -1;
    bool m_hovering = false;
    bool m_pressed = false;

private:
    void drawItem(QPainter *painter, int index);

    Kind m_kind;
    QPixmap m_itemImage;
    QColor m_itemBackground;
    QColor m_highlightedBackground;
    QColor m_highlightedText;
    QColor m_itemText;
    QColor m_pressedHighlightText;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_firstItemNumber = 1;
    WheelAccumulator m_wheel;
};
