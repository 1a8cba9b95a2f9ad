/*
 * Draws a display's frame and leaves the plot to the subclass's paintContent(). The model's
 * signals only schedule a repaint, so several changes in a row can share one paint. Subclasses use
 * drawGridLine() and drawLabel() for the scale, and both change the painter's pen.
 */
#include "FxDisplay.h"

#include "FxParamModel.h"
#include "FxStyle.h"
#include "SkinColours.h"

#include <QMouseEvent>
#include <QPainter>

FxDisplay::FxDisplay(FxParamModel &model, const QColor &accent, QWidget *parent)
    : QWidget(parent), m_model(model), m_accent(accent)
{
    // Qt no longer clears the background, so paintEvent() has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &FxParamModel::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_model, &FxParamModel::reloaded, this, qOverload<>(&QWidget::update));
}

void FxDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FxStyle::paintWell(p, rect());
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(plotArea());
    paintContent(p);
}

void FxDisplay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void FxDisplay::drawGridLine(QPainter &p, const QLineF &line, bool major) const
{
    p.setPen(QPen(major ? QColor(60, 62, 68) : QColor(34, 35, 39), 1));
    p.drawLine(line);
}

void FxDisplay::drawLabel(QPainter &p, const QPointF &at, const QString &text,
                          Qt::Alignment align) const
{
    p.setFont(FxStyle::captionFont(8, false));
    p.setPen(SkinColours::kCaptionDim);
    // Starts centred on the point, then the given edge moves onto it: at x = 100 the box spans 70
    // to 130, with AlignLeft 100 to 160.
    QRectF box(at.x() - 30, at.y() - 6, 60, 12);
    if (align & Qt::AlignLeft)
        box.moveLeft(at.x());
    else if (align & Qt::AlignRight)
        box.moveRight(at.x());
    if (align & Qt::AlignTop)
        box.moveTop(at.y());
    else if (align & Qt::AlignBottom)
        box.moveBottom(at.y());
    p.drawText(box, int(align), text);
}
