#include "EqCurveView.h"

#include "FxParamModel.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"
#include "params/ValueLaws.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace kxdriver;
using kxvdev::ValueLaws;

namespace {
constexpr double kLowHz = 20, kHighHz = 20000;
}

EqCurveView::EqCurveView(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{}

void EqCurveView::setSampleRate(int hz)
{
    if (hz > 0 && hz != m_sampleRate) {
        m_sampleRate = hz;
        update();
    }
}

EqResponse EqCurveView::response() const
{
    const FxParamModel &m = model();
    auto band = [&](uint16_t gain, uint16_t freq, uint16_t q) {
        return EqResponse::Band{ValueLaws::gainDb(m.value(gain)),
                                ValueLaws::frequencyHz(m.value(freq)),
                                ValueLaws::quality(m.value(q))};
    };
    EqResponse eq;
    eq.low = band(kChStripEqLowGain, kChStripEqLowFreq, kChStripEqLowQ);
    eq.mid = band(kChStripEqMidGain, kChStripEqMidFreq, kChStripEqMidQ);
    eq.high = band(kChStripEqHighGain, kChStripEqHighFreq, kChStripEqHighQ);
    eq.on = m.value(kChStripEqOn) != 0;
    eq.sampleRate = m_sampleRate;
    return eq;
}

double EqCurveView::xOf(double hz) const
{
    const QRectF a = plotArea();
    return a.left() + a.width() * std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
}

double EqCurveView::yOf(double db) const
{
    const QRectF a = plotArea();
    return a.center().y() - db / kRangeDb * (a.height() / 2 - 4);
}

void EqCurveView::paintContent(QPainter &p)
{
    const QRectF a = plotArea();
    for (double hz : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
        const bool decade = hz == 100 || hz == 1000 || hz == 10000;
        drawGridLine(p, QLineF(xOf(hz), a.top(), xOf(hz), a.bottom()), decade);
        if (decade)
            drawLabel(p, QPointF(xOf(hz) + 2, a.bottom() - 1),
                      hz >= 1000 ? QStringLiteral("%1k").arg(hz / 1000) : QString::number(hz),
                      Qt::AlignLeft | Qt::AlignBottom);
    }
    for (double db : {-18.0, -12.0, -6.0, 0.0, 6.0, 12.0, 18.0}) {
        drawGridLine(p, QLineF(a.left(), yOf(db), a.right(), yOf(db)), db == 0);
        if (db != 0 && std::fmod(std::abs(db), 12.0) == 0)
            drawLabel(p, QPointF(a.left() + 2, yOf(db)),
                      QStringLiteral("%1%2").arg(db > 0 ? "+" : "").arg(db),
                      Qt::AlignLeft | Qt::AlignVCenter);
    }

    const EqResponse eq = response();
    const int steps = std::max(2, int(a.width()));
    auto curve = [&](auto gainAt) {
        QPainterPath path;
        for (int i = 0; i <= steps; ++i) {
            const double x = a.left() + a.width() * i / steps;
            const double hz = kLowHz * std::pow(kHighHz / kLowHz, double(i) / steps);
            const QPointF pt(x, yOf(std::clamp(gainAt(hz), -kRangeDb - 2, kRangeDb + 2)));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        return path;
    };

    const QColor lit = eq.on ? accent() : SkinColours::kCaptionDim;
    if (eq.on) {
        const QList<QPair<EqResponse::Shape, EqResponse::Band>> bands = {
            {EqResponse::LowShelf, eq.low},
            {EqResponse::Peak, eq.mid},
            {EqResponse::HighShelf, eq.high}};
        for (const auto &entry : bands) {
            p.setPen(QPen(QColor(lit.red(), lit.green(), lit.blue(), 70), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(curve([&](double hz) {
                return EqResponse::bandDb(entry.first, entry.second, hz, eq.sampleRate);
            }));
        }
    }
    QPainterPath sum = curve([&](double hz) { return eq.magnitudeDb(hz); });
    QPainterPath fill = sum;
    fill.lineTo(a.right(), yOf(0));
    fill.lineTo(a.left(), yOf(0));
    fill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(lit.red(), lit.green(), lit.blue(), 50));
    p.drawPath(fill);
    p.setPen(QPen(lit, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sum);

    // A handle per band where its gain sits at its frequency.
    const QList<EqResponse::Band> handles = {eq.low, eq.mid, eq.high};
    const char *names[] = {"L", "M", "H"};
    for (int i = 0; i < 3; ++i) {
        const QPointF at(xOf(handles[i].frequencyHz), yOf(eq.on ? handles[i].gainDb : 0));
        p.setPen(QPen(SkinColours::kWell, 1));
        p.setBrush(eq.on ? SkinColours::kTitle : SkinColours::kCaptionDim);
        p.drawEllipse(at, 5, 5);
        p.setPen(SkinColours::kWell);
        p.setFont(QFont(font().family(), -1));
        QFont f = p.font();
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(at.x() - 5, at.y() - 5, 10, 10), Qt::AlignCenter,
                   QLatin1String(names[i]));
    }
    if (!eq.on)
        drawLabel(p, QPointF(a.right() - 4, a.top() + 2), tr("EQ OFF"),
                  Qt::AlignRight | Qt::AlignTop);
}
