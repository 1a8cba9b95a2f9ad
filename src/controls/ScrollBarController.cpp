/*
 * Gives a scroll bar a style object of its own and feeds it the three pictures. Each setter keeps
 * its picture, passes the whole set to the style and asks for a repaint; the polish event passes
 * the set once more.
 */
#include "controls/ScrollBarController.h"

#include "controls/ControlAccessibility.h"
#include "controls/ScrollBarControllerStyle.h"

#include <QEvent>

ScrollBarController::ScrollBarController(QWidget *parent)
    : QScrollBar(parent), m_style(new ScrollBarControllerStyle)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("ScrollBarController"));
    setAccessibleName(tr("Scroll bar"));
    // setStyle() does not take ownership, so the parent link is what deletes the style with the
    // bar.
    m_style->setParent(this);
    setOrientation(Qt::Vertical);
    // An opaque widget gets no background painted beneath it, which the unpainted groove relies
    // on.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setStyle(m_style);
}

void ScrollBarController::setHandlePixmap(const QPixmap &pixmap)
{
    m_handle = pixmap;
    copyPixmapsToStyle();
}

void ScrollBarController::setLeftButtonPixmap(const QPixmap &pixmap)
{
    m_leftButton = pixmap;
    copyPixmapsToStyle();
}

void ScrollBarController::setRightButtonPixmap(const QPixmap &pixmap)
{
    m_rightButton = pixmap;
    copyPixmapsToStyle();
}

void ScrollBarController::copyPixmapsToStyle()
{
    m_style->setPixmaps(m_handle, m_leftButton, m_rightButton);
    update();
}

bool ScrollBarController::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        copyPixmapsToStyle();
    return QScrollBar::event(event);
}
