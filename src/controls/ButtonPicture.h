#pragma once

#include <QPixmap>
#include <QSize>

class QPainter;

// A button's state picture: one image divided into equal rows (off, on,
// pressed, and disabled when the button has a disabled row).
class ButtonPicture
{
public:
    enum Row { kOff = 0, kOn = 1, kPressed = 2, kDisabled = 3 };

    ButtonPicture() = default;
    ButtonPicture(const QPixmap &picture, bool hasDisabledRow);

    bool hasDisabledRow() const { return m_hasDisabledRow; }
    int rowCount() const { return m_hasDisabledRow ? 4 : 3; }
    int rowHeight() const;
    // The widget size: the picture's width by one row.
    QSize widgetSize() const;
    const QPixmap &pixmap() const { return m_picture; }

    // Draws one row (from column `column` of widget width) at the top-left.
    // Nothing for a missing picture or a row outside it.
    void drawRow(QPainter *painter, int row, int column = 0, int columnWidth = -1) const;

private:
    QPixmap m_picture;
    bool m_hasDisabledRow = false;
};
