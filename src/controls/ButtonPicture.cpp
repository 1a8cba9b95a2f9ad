/*
 * Cuts one row out of a button's state picture and paints it, and derives the widget size from the
 * same row division.
 */
#include "controls/ButtonPicture.h"
#include "controls/SkinPixmaps.h"

#include <QPainter>

ButtonPicture::ButtonPicture(const QPixmap &picture, bool hasDisabledRow)
    : m_picture(picture), m_hasDisabledRow(hasDisabledRow)
{}

int ButtonPicture::rowHeight() const
{
    // Integer division: pixel lines left over at the bottom belong to no row.
    return SkinPixmaps::size(m_picture).height() / rowCount();
}

QSize ButtonPicture::widgetSize() const
{
    return QSize(SkinPixmaps::size(m_picture).width(), rowHeight());
}

void ButtonPicture::drawRow(QPainter *painter, int row, int column, int columnWidth) const
{
    const int height = rowHeight();
    if (m_picture.isNull() || height < 1 || row < 0
        || (row + 1) * height > SkinPixmaps::size(m_picture).height())
        return;
    // A negative width means the whole picture. For a 40 by 80 picture with four rows, row 2 is
    // then the part at (0, 40), 40 by 20.
    const int width = columnWidth < 0 ? SkinPixmaps::size(m_picture).width() : columnWidth;
    const int left = column * width;
    if (width < 1 || left + width > SkinPixmaps::size(m_picture).width())
        return;
    SkinPixmaps::drawPart(painter, QPoint(0, 0), m_picture,
                          QRect(left, row * height, width, height));
}
