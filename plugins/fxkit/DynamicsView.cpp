/*
 * Draws the transfer curve of the compressor and gate from the model's values, and turns drags on
 * it into a new threshold and ratio. Painting takes every level from outputDb and maps it to
 * pixels with pointOf. A press stores the starting values, and the moves offset those until the
 * button is released.
 */
#include "DynamicsView.h"

#include "FxParamModel.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"
#include "params/ValueLaws.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace kxdriver;

namespace {
constexpr double kFloorDb = -60.0;
}

DynamicsView::DynamicsView(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{
    setCursor(Qt::SizeAllCursor);
}

double DynamicsView::pixelsPerDb() const
{
    // The inset must match the one in pointOf, or the threshold would drift from the pointer. A
    // width of 240 pixels for 60 dB gives 4 pixels per dB.
    return plotArea().adjusted(4, 4, -4, -4).width() / -kFloorDb;
}

void DynamicsView::mousePressEvent(QMouseEvent *event)
{
    FxDisplay::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressAt = event->position();
    m_pressThreshold = model().value(kChStripCompThreshold);
    m_pressRatio = model().value(kChStripCompRatio);
}

void DynamicsView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // Measured from the press, not from the last move, so rounding does not add up over a long
    // drag.
    const QPointF moved = event->position() - m_pressAt;
    FxParamModel &m = model();
    // Threshold: one value per dB (v - 60 dB).
    const int threshold = m_pressThreshold + int(std::lround(moved.x() / pixelsPerDb()));
    // Integer division drops the remainder towards zero: 30 pixels down add 2 steps, and less than
    // 12 either way changes nothing.
    const int ratio = m_pressRatio + int(moved.y()) / kRatioStepPixels;
    if (threshold != m.value(kChStripCompThreshold))
        m.setValue(kChStripCompThreshold, threshold);
    if (ratio != m.value(kChStripCompRatio))
        m.setValue(kChStripCompRatio, ratio);
}

void DynamicsView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// Compressor first, then make-up, then the gate. With the threshold at -20 dB, ratio 4 and make-up
// value 6, an input of -8 dB is 12 over: -20 + 3 + 3 = -14 dB.
double DynamicsView::outputDb(double inputDb) const
{
    const FxParamModel &m = model();
    double out = inputDb;
    if (m.value(kChStripCompOn)) {
        const double threshold = m.value(kChStripCompThreshold) - 60.0;
        const double ratio = kxvdev::ValueLaws::ratio(m.value(kChStripCompRatio));
        if (inputDb > threshold)
            out = threshold + (std::isinf(ratio) ? 0.0 : (inputDb - threshold) / ratio);
        out += m.value(kChStripCompMakeup) / 2.0;
    }
    // The gate tests the input level, so make-up cannot open it, and it overrides the compressor's
    // result.
    if (m.value(kChStripGateOn) && inputDb < m.value(kChStripGateThreshold) - 80.0)
        out = -1000.0;
    return out;
}

QPointF DynamicsView::pointOf(double inDb, double outDb) const
{
    // The output may pass the plot by 6 dB either way, a tenth of its height, so a gated level of
    // -1000 dB ends just below the floor.
    const QRectF a = plotArea().adjusted(4, 4, -4, -4);
    return {a.left() + a.width() * (inDb - kFloorDb) / -kFloorDb,
            a.bottom()
                - a.height() * (std::clamp(outDb, kFloorDb - 6, 6.0) - kFloorDb) / -kFloorDb};
}

void DynamicsView::paintContent(QPainter &p)
{
    for (double db = kFloorDb; db <= 0; db += 12) {
        drawGridLine(p, QLineF(pointOf(db, kFloorDb), pointOf(db, 0)), db == 0);
        drawGridLine(p, QLineF(pointOf(kFloorDb, db), pointOf(0, db)), db == 0);
    }
    p.setPen(QPen(QColor(70, 72, 78), 1, Qt::DashLine));
    p.drawLine(pointOf(kFloorDb, kFloorDb), pointOf(0, 0));

    const FxParamModel &m = model();
    const bool active = m.value(kChStripCompOn) || m.value(kChStripGateOn);
    QPainterPath curve;
    // 121 points, half a dB apart, cover -60 to 0 dB.
    for (int i = 0; i <= 120; ++i) {
        const double in = kFloorDb + i * 0.5;
        const QPointF pt = pointOf(in, outputDb(in));
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    p.setPen(QPen(active ? accent() : SkinColours::kCaptionDim, 2));
    p.drawPath(curve);

    if (m.value(kChStripCompOn)) {
        const double threshold = m.value(kChStripCompThreshold) - 60.0;
        // An input exactly at the threshold is not yet compressed, so the dot sits at the
        // threshold plus make-up.
        const QPointF knee = pointOf(threshold, outputDb(threshold));
        p.setPen(QPen(SkinColours::kZeroMark, 1));
        p.setBrush(SkinColours::kZeroMark);
        p.drawEllipse(knee, 2.5, 2.5);
    }
    drawLabel(p, plotArea().bottomRight() - QPointF(3, 1), QStringLiteral("IN"),
              Qt::AlignRight | Qt::AlignBottom);
    drawLabel(p, plotArea().topLeft() + QPointF(3, 1), QStringLiteral("OUT"),
              Qt::AlignLeft | Qt::AlignTop);
}
