/*
 * Paints its copy of the picture unscaled from the top-left corner, cut off at the widget's
 * rectangle.
 */
#include "app/KnobBlocker.h"

#include <QPainter>

KnobBlocker::KnobBlocker(QWidget *parent, const QRect &geometry, const QPixmap &picture)
    : QWidget(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("KnobBlocker"));
    setGeometry(geometry);
}

void KnobBlocker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
