/*
 * Draws one model parameter as a segmented bar with a labelled scale beside it. reductionDb turns
 * the raw value into decibels, and yOf places both the scale marks and the segments, so the two
 * stay aligned.
 */
#include "GainReductionMeter.h"

#include "FxParamModel.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double kFullScaleDb = 30.0;
}

GainReductionMeter::GainReductionMeter(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{}

double GainReductionMeter::reductionDb() const
{
    // A raw 125 gives 12.5 dB; a raw 400 would give 40 and is clamped to 30.
    return std::clamp(model().value(kxdriver::kChStripGainReduction) / 10.0, 0.0, kFullScaleDb);
}

double GainReductionMeter::yOf(double db) const
{
    // The 12 pixels taken off the top leave room for the "GR" label.
    const QRectF a = plotArea().adjusted(0, 12, 0, -2);
    return a.top() + a.height() * db / kFullScaleDb;
}

void GainReductionMeter::paintContent(QPainter &p)
{
    const QRectF a = plotArea();
    drawLabel(p, QPointF(a.center().x(), a.top() + 1), QStringLiteral("GR"),
              Qt::AlignHCenter | Qt::AlignTop);
    const double barLeft = a.left() + 3, barWidth = a.width() * 0.45;
    for (double db : {0.0, 6.0, 12.0, 20.0, 30.0}) {
        p.setPen(SkinColours::kScaleMark);
        p.drawLine(QPointF(barLeft + barWidth + 1, yOf(db)),
                   QPointF(barLeft + barWidth + 4, yOf(db)));
        drawLabel(p, QPointF(a.right(), yOf(db)), QString::number(-db),
                  Qt::AlignRight | Qt::AlignVCenter);
    }
    // Segments as on the hardware's meters, lit down to the reduction.
    const double reduction = reductionDb();
    const QColor amber = SkinColours::lamp(QStringLiteral("amber"));
    for (double db = 0; db < kFullScaleDb; db += 1.0) {
        const QRectF seg(barLeft, yOf(db) + 0.5, barWidth, yOf(db + 1) - yOf(db) - 1);
        // A segment is lit when its upper end is less than the reduction: 2.5 dB lights those from
        // 0, 1 and 2, and 0 dB lights none.
        p.fillRect(seg, db < reduction ? amber : QColor(40, 30, 16));
    }
}
