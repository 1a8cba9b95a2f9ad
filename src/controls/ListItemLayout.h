#pragma once

#include "controls/ListItem.h"

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the items of a list go. Either stacked rows (item height plus
// spacing per row, inside the list margins), or laid out on an item picture
// (the second combo box form and the list boxes of the scene dialogs) with
// fixed number and text rectangles per row.
class ListItemLayout
{
public:
    ListItemLayout() = default;
    // Stacked rows. An item height below 1 means "font height + 2, no spacing".
    ListItemLayout(int itemHeight, int itemSpacing);

    void setListWidth(int width) { m_listWidth = width; }
    int listWidth() const { return m_listWidth; }
    void setMargins(int left, int top)
    {
        m_marginLeft = left;
        m_marginTop = top;
    }
    void setTextInsets(int horizontal, int vertical)
    {
        m_insetX = horizontal;
        m_insetY = vertical;
    }
    void setFontHeight(int height) { m_fontHeight = height; }

    // Rows laid out on an item picture: the first row's item rectangle is the
    // picture's size at firstItemPosition; the number and text rectangles are
    // given for the first row and repeat with the pitch.
    void setItemPicture(QSize pictureRowSize, QPoint firstItemPosition, QRect numberRect,
                        QRect textRect, int itemSpacing);
    bool usesItemPicture() const { return m_picture; }

    int itemHeight() const;
    int pitch() const;
    int marginTop() const { return m_marginTop; }

    // Fills the rectangles of item `index`.
    void place(ListItem *item, int index) const;
    // Height of a list of `count` items including both margins.
    int listHeight(int count) const;

private:
    int m_itemHeight = 0;
    int m_itemSpacing = 0;
    int m_listWidth = 0;
    int m_marginLeft = 1;
    int m_marginTop = 1;
    int m_insetX = 3;
    int m_insetY = 1;
    int m_fontHeight = 0;
    bool m_picture = false;
    QSize m_pictureRowSize;
    QPoint m_firstItemPosition;
    QRect m_numberRect;
    QRect m_textRect;
};
