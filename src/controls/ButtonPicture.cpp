#include "controls/ButtonPicture.h"

#include <QPainter>

ButtonPicture::ButtonPicture(const QPixmap &picture, bool hasDisabledRow)
    : m_picture(picture), m_hasDisabledRow(hasDisabledRow)
{
}

int ButtonPicture::rowHeight() const
{
    return m_picture.height() / rowCount();
}

QSize ButtonPicture::widgetSize() const
{
    return QSize(m_picture.width(), rowHeight());
}

void ButtonPicture::drawRow(QPainter *painter, int row, int column, int columnWidth) const
{
    const int height = rowHeight();
    if (m_picture.isNull() || height < 1 || row < 0 || (row + 1) * height > m_picture.height())
        return;
    const int width = columnWidth < 0 ? m_picture.width() : columnWidth;
    const int left = column * width;
    if (width < 1 || left + width > m_picture.width())
        return;
    painter->drawPixmap(QPoint(0, 0), m_picture, QRect(left, row * height, width, height));
}
