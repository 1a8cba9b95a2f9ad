#include "DynamicsView.h"

#include "FxParamModel.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"
#include "params/ValueLaws.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace kxdriver;

namespace {
constexpr double kFloorDb = -60.0;
}

DynamicsView::DynamicsView(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{}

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
    if (m.value(kChStripGateOn) && inputDb < m.value(kChStripGateThreshold) - 80.0)
        out = -1000.0;
    return out;
}

QPointF DynamicsView::pointOf(double inDb, double outDb) const
{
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
