#pragma once

#include <QFrame>
#include <QPixmap>

class CScrollBar;
class ItemList;
class MenuBox;
class QScrollArea;
struct MenuColours;

// The scrolling list of a CustomComboBoxController: a popup frame holding a
// scroll area with the items and, when scroll pictures were given, a skinned
// scroll bar. Only as many rows as fit are shown; the others are reached by
// scrolling. Deleted when it closes.
class ComboBoxListFrame : public QFrame
{
    Q_OBJECT
public:
    struct Pictures {
        QPixmap upButton;
        QPixmap downButton;
        QPixmap handleTop;
        QPixmap handleBottom;
        QPixmap handleMiddle;
        QPixmap handleFill;
        bool isSet() const { return !upButton.isNull() || !downButton.isNull(); }
    };

    // listRect and scrollBarRect are inside the frame.
    ComboBoxListFrame(QWidget *control, const ItemList &items, int currentIndex,
                      const MenuColours &colours, const QRect &listRect, const QRect &scrollBarRect,
                      const Pictures &pictures, bool alwaysShowBar);

    MenuBox *list() const { return m_list; }
    CScrollBar *scrollBar() const { return m_scrollBar; }
    int visibleRows() const { return m_visibleRows; }
    int topRow() const { return m_topRow; }
    int maximumTopRow() const;

public slots:
    void slotScrollOffset(int offset);
    void slotItemSelected(int index);
    void slotMouseWheelScrollUp();
    void slotMouseWheelScrollDown();
    void slotHighlighted(int index);

private:
    void setTopRow(int row);

    QScrollArea *m_area;
    MenuBox *m_list;
    CScrollBar *m_scrollBar = nullptr;
    int m_pitch;
    int m_visibleRows;
    int m_topRow = 0;
};
