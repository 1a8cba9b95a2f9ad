/*
 * Supplies the measurements and the handle painting for a vertical bar built from pictures. The
 * pictures given to setPixmaps feed both: layout passes their sizes to ScrollBarLayout::vertical,
 * and drawHandle assembles the pieces inside the rectangle it is given.
 */
#include "controls/CScrollBarStyle.h"
#include "controls/SkinPixmaps.h"

#include <QPainter>
#include <QStyleOptionSlider>

void CScrollBarStyle::setPixmaps(const QPixmap &upButton, const QPixmap &downButton,
                                 const QPixmap &handleTop, const QPixmap &handleBottom,
                                 const QPixmap &handleMiddle, const QPixmap &handleFill)
{
    setButtons(upButton, downButton);
    m_handleTop = handleTop;
    m_handleBottom = handleBottom;
    m_handleMiddle = handleMiddle;
    m_handleFill = handleFill;
}

ScrollBarLayout CScrollBarStyle::layout(const QStyleOptionSlider *option) const
{
    if (!option || option->orientation != Qt::Vertical)
        return ScrollBarLayout();
    const QSize up = subLineButton().isNull() ? QSize() : subLineButton().size();
    const QSize down = addLineButton().isNull() ? QSize() : addLineButton().size();
    // The fill is left out of the sum because it stretches. Top, bottom and middle pieces of 6, 6
    // and 8 rows give 20.
    const int pieces = SkinPixmaps::size(m_handleTop).height()
        + SkinPixmaps::size(m_handleBottom).height() + SkinPixmaps::size(m_handleMiddle).height();
    return ScrollBarLayout::vertical(option->rect.size(), option->minimum, option->maximum,
                                     option->sliderPosition, option->pageStep, up, down, pieces);
}

void CScrollBarStyle::drawHandle(QPainter *painter, const QRect &handle) const
{
    if (handle.isEmpty())
        return;
    const int top =
        handle.top() + SkinPixmaps::size(m_handleTop).height(); // first row after the top piece
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the row after it.
    const int bottom = handle.bottom() + 1
        - SkinPixmaps::size(m_handleBottom).height(); // first row of the bottom piece
    if (!m_handleTop.isNull())
        painter->drawPixmap(handle.left(), handle.top(), m_handleTop);
    if (!m_handleBottom.isNull())
        painter->drawPixmap(handle.left(), bottom, m_handleBottom);
    // Covers rows from up to but not including to. An empty or negative span draws nothing, which
    // happens when the fixed pieces already use up the handle.
    const auto fill = [&](int from, int to) {
        if (to > from && !m_handleFill.isNull())
            painter->drawPixmap(QRect(handle.left(), from, handle.width(), to - from),
                                m_handleFill);
    };
    if (m_handleMiddle.isNull()) {
        fill(top, bottom);
        return;
    }
    // Centres the middle piece between the end pieces. A handle at row 10, 60 high, with 6-row
    // ends and an 8-row middle has top 16 and bottom 64, so middleTop is 36 and the fills cover
    // rows 16 to 35 and 44 to 63.
    const int middleTop = top + (bottom - top - SkinPixmaps::size(m_handleMiddle).height()) / 2;
    fill(top, middleTop);
    painter->drawPixmap(handle.left(), middleTop, m_handleMiddle);
    fill(middleTop + SkinPixmaps::size(m_handleMiddle).height(), bottom);
}
