/*
 * Paints one colour over the given rectangle, with optional centred white text. Only a fully
 * opaque colour claims opaque painting: under a translucent one Qt must still draw what lies
 * beneath for the blend to be right.
 */
#include "app/MaskWidget.h"

#include <QPainter>

MaskWidget::MaskWidget(QWidget *parent, const QRect &rect, const QColor &colour,
                       const QString &text)
    : QWidget(parent), m_colour(colour), m_text(text)
{
    setObjectName(QStringLiteral("MaskWidget"));
    setGeometry(rect);
    // Painted by hand: an autofilled palette colour would drop the alpha.
    if (colour.alpha() == 255)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

void MaskWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    if (m_text.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_text);
}
