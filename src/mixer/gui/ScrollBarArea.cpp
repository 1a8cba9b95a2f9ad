/*
 * Fits the strip scroll bar to the digital layout. slotDigitalLayoutChanged() either gives the bar
 * a range and a handle picture or hides it, and paintEvent() chooses the background from that
 * hidden state. scrollMaximum() and handlePath() have to agree: a layout with a range above zero
 * also needs a handle. Positions are in pixels, and the strips themselves are not moved here.
 */
#include "mixer/ScrollBarArea.h"

#include "controls/ScrollBarController.h"
#include "controls/SkinPixmaps.h"
#include "device/SetupData.h"

#include <QPainter>

// The range is the width of the strips beyond sixteen, at 51 pixels each: 24 strips give 8 * 51 =
// 408 and 18 give 2 * 51 = 102. Other layouts get 0, which hides the bar.
int ScrollBarArea::scrollMaximum(int layout)
{
    switch (layout) {
    case 0:
        return 408; // 24 strips: 8 beyond the sixteenth
    case 1:
    case 2:
        return 102; // 18 strips
    default:
        return 0;
    }
}

QString ScrollBarArea::handlePath(int layout)
{
    switch (layout) {
    case 0:
        return QStringLiteral(":/images/kx_460_scroll.png");
    case 1:
    case 2:
        return QStringLiteral(":/images/kx_460_scroll_l.png");
    default:
        return QString();
    }
}

ScrollBarArea::ScrollBarArea(QWidget *parent, SetupData *setupData)
    : BaseArea(parent, setupData), m_scrollBar(new ScrollBarController(this))
{
    setObjectName(QStringLiteral("ScrollBarArea"));
    setGeometry(QRect(QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1)));

    m_scrollBar->setObjectName(QStringLiteral("StripScrollBar"));
    // Both corners belong to the rectangle, so the bar is 16 pixels high, from y 5 to 20.
    m_scrollBar->setGeometry(QRect(QPoint(0, 5), QPoint(kWidth - 1, 20)));
    m_scrollBar->setOrientation(Qt::Horizontal);
    m_scrollBar->setFocusPolicy(Qt::ClickFocus);
    m_scrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollBar->setMinimum(0);
    // One strip's width, so a step from a strip's edge lands on the next strip's edge.
    m_scrollBar->setSingleStep(51);
    m_scrollBar->setPageStep(51);
    m_scrollBar->setInvertedAppearance(false);
    m_scrollBar->setInvertedControls(false);
    m_scrollBar->setLeftButtonPixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_btn_ch_select_l.png")));
    m_scrollBar->setRightButtonPixmap(
        SkinPixmaps::pixmap(QStringLiteral(":/images/kx_btn_ch_select_r.png")));

    if (setupData)
        connect(setupData, &SetupData::digitalLayoutChanged, this,
                &ScrollBarArea::slotDigitalLayoutChanged);
    // Called even without SetupData, where layout 0 is assumed and the bar gets the full range of
    // 408.
    slotDigitalLayoutChanged();
}

void ScrollBarArea::slotDigitalLayoutChanged()
{
    const int layout = setupData() ? setupData()->digitalLayout() : 0;
    const int maximum = scrollMaximum(layout);
    if (maximum > 0) {
        m_handlePath = handlePath(layout);
        m_scrollBar->setHandlePixmap(SkinPixmaps::pixmap(m_handlePath));
        // Reset before the new maximum would clamp the position to it.
        if (m_scrollBar->value() > maximum)
            m_scrollBar->setValue(0);
        // Coming from layout 0 at position 306, a switch to layout 1 ends at 0, while position 51
        // lies within 102 and is kept.
        m_scrollBar->setMaximum(maximum);
        m_scrollBar->show();
    } else {
        // Moves the position back to the start first, since a hidden bar gives the user no way to
        // do so.
        m_scrollBar->setValue(0);
        m_scrollBar->hide();
    }
    update();
}

void ScrollBarArea::paintEvent(QPaintEvent *)
{
    // Without a scroll bar the panel still closes the window under the strips, rather than
    // leaving a black band.
    // Each picture is decoded when it is first drawn: a layout shows one of them.
    QPainter painter(this);
    // isHidden() tells whether the bar itself was hidden; isVisible() would also be false while a
    // parent is not shown.
    painter.drawPixmap(
        0, 0,
        SkinPixmaps::pixmap(m_scrollBar->isHidden()
                                ? QStringLiteral(":/images/kx_460_back_scroll_none.png")
                                : QStringLiteral(":/images/kx_460_back_scroll.png")));
}
