/*
 * Keeps the bar's own copies of the six pictures and pushes them to a style object that belongs to
 * this one bar. The push happens when the pictures are set and again when the widget is polished.
 */
#include "controls/CScrollBar.h"

#include "controls/CScrollBarStyle.h"
#include "controls/ControlAccessibility.h"

#include <QEvent>

CScrollBar::CScrollBar(QWidget *parent) : QScrollBar(parent), m_style(new CScrollBarStyle)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("CScrollBar"));
    setAccessibleName(tr("Scroll bar"));
    // QWidget::setStyle does not take ownership, so this parent link is what deletes the style
    // together with the bar.
    m_style->setParent(this);
    setOrientation(Qt::Vertical);
    // The style leaves the groove unpainted, so the bar must not promise to cover all its pixels.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setStyle(m_style);
}

void CScrollBar::setPixmaps(const QPixmap &upButton, const QPixmap &downButton,
                            const QPixmap &handleTop, const QPixmap &handleBottom,
                            const QPixmap &handleMiddle, const QPixmap &handleFill)
{
    m_upButton = upButton;
    m_downButton = downButton;
    m_handleTop = handleTop;
    m_handleBottom = handleBottom;
    m_handleMiddle = handleMiddle;
    m_handleFill = handleFill;
    copyPixmapsToStyle();
}

void CScrollBar::copyPixmapsToStyle()
{
    m_style->setPixmaps(m_upButton, m_downButton, m_handleTop, m_handleBottom, m_handleMiddle,
                        m_handleFill);
    update();
}

bool CScrollBar::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        copyPixmapsToStyle();
    return QScrollBar::event(event);
}
