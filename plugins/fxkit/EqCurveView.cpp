/*
 * Draws the three-band EQ's response and lets the user edit it through one handle per band. The
 * model holds the settings: painting and hit tests read them anew, and drags, double clicks and
 * the wheel write back to it. xOf and yOf turn frequency and gain into pixels, and hzAt and dbAt
 * are their inverses, so each pair must change together. A drag lasts from a press on a handle
 * until release, with m_dragBand at -1 in between.
 */
#include "EqCurveView.h"

#include "FxParamModel.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"
#include "params/ValueLaws.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

using namespace kxdriver;
using kxvdev::ValueLaws;

namespace {
constexpr double kLowHz = 20, kHighHz = 20000;
}

// Ordered low, mid, high. The band index used by response, nodePosition, the drag and the handle
// letters relies on this order.
const EqCurveView::BandIds EqCurveView::kBands[3] = {
    {kChStripEqLowGain, kChStripEqLowFreq, kChStripEqLowQ},
    {kChStripEqMidGain, kChStripEqMidFreq, kChStripEqMidQ},
    {kChStripEqHighGain, kChStripEqHighFreq, kChStripEqHighQ}};

EqCurveView::EqCurveView(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // change over a handle.
    setMouseTracking(true);
}

void EqCurveView::setSampleRate(int hz)
{
    // A rate of zero or less keeps the previous one, and an unchanged rate causes no repaint.
    if (hz > 0 && hz != m_sampleRate) {
        m_sampleRate = hz;
        update();
    }
}

EqResponse EqCurveView::response() const
{
    const FxParamModel &m = model();
    auto band = [&](const BandIds &ids) {
        return EqResponse::Band{ValueLaws::gainDb(m.value(ids.gain)),
                                ValueLaws::frequencyHz(m.value(ids.freq)),
                                ValueLaws::quality(m.value(ids.q))};
    };
    EqResponse eq;
    eq.low = band(kBands[0]);
    eq.mid = band(kBands[1]);
    eq.high = band(kBands[2]);
    eq.on = m.value(kChStripEqOn) != 0;
    eq.sampleRate = m_sampleRate;
    return eq;
}

// Logarithmic axis over three decades, each a third of the width: 20 Hz is at the left edge, 200
// Hz a third across. The frequency must be above zero.
double EqCurveView::xOf(double hz) const
{
    const QRectF a = plotArea();
    return a.left() + a.width() * std::log(hz / kLowHz) / std::log(kHighHz / kLowHz);
}

double EqCurveView::yOf(double db) const
{
    const QRectF a = plotArea();
    // 0 dB is the centre line, and plus or minus kRangeDb ends 4 pixels inside the edges. Pixels
    // grow downwards, hence the minus.
    return a.center().y() - db / kRangeDb * (a.height() / 2 - 4);
}

double EqCurveView::hzAt(double x) const
{
    const QRectF a = plotArea();
    return kLowHz * std::pow(kHighHz / kLowHz, (x - a.left()) / a.width());
}

double EqCurveView::dbAt(double y) const
{
    const QRectF a = plotArea();
    return (a.center().y() - y) / (a.height() / 2 - 4) * kRangeDb;
}

QPointF EqCurveView::nodePosition(int band) const
{
    if (band < 0 || band > 2)
        return {};
    const FxParamModel &m = model();
    return {xOf(ValueLaws::frequencyHz(m.value(kBands[band].freq))),
            yOf(ValueLaws::gainDb(m.value(kBands[band].gain)))};
}

int EqCurveView::nodeAt(const QPointF &pos) const
{
    // The nearest node within reach; the high band wins a tie (drawn last, on top).
    int best = -1;
    // Starting at the grab radius makes it the limit: a handle farther away is never chosen, and
    // the result stays -1.
    double bestDistance = kGrabRadius;
    for (int band = 0; band < 3; ++band) {
        const double distance = QLineF(pos, nodePosition(band)).length();
        if (distance <= bestDistance) {
            best = band;
            bestDistance = distance;
        }
    }
    return best;
}

// Finds the parameter value for a frequency by trying the whole range. Distance is taken on the
// log scale, as on the axis: for 200 Hz, 100 and 400 Hz are equally far. On a tie the lower value
// stays, and an empty range gives the current value.
int EqCurveView::frequencyIndexNear(uint16_t id, double hz) const
{
    const FxParamModel &m = model();
    int best = m.value(id);
    double bestDistance = INFINITY;
    for (int v = m.minimum(id); v <= m.maximum(id); ++v) {
        const double distance = std::abs(std::log(ValueLaws::frequencyHz(v) / hz));
        if (distance < bestDistance) {
            best = v;
            bestDistance = distance;
        }
    }
    return best;
}

void EqCurveView::mousePressEvent(QMouseEvent *event)
{
    FxDisplay::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragBand = nodeAt(event->position());
    if (m_dragBand < 0)
        return;
    m_pressAt = event->position();
    const FxParamModel &m = model();
    // The drag starts from the exact settings, not from the pointer, which may be a few pixels off
    // the handle.
    m_pressHz = ValueLaws::frequencyHz(m.value(kBands[m_dragBand].freq));
    m_pressDb = ValueLaws::gainDb(m.value(kBands[m_dragBand].gain));
}

void EqCurveView::mouseMoveEvent(QMouseEvent *event)
{
    // Without a grabbed handle a move only updates the cursor, even with the left button held.
    if (m_dragBand < 0 || !(event->buttons() & Qt::LeftButton)) {
        setCursor(nodeAt(event->position()) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    // Relative to the press, so that a press beside the centre does not jump.
    const QPointF moved = event->position() - m_pressAt;
    const BandIds &ids = kBands[m_dragBand];
    FxParamModel &m = model();
    // On a log axis a distance is a factor: hzAt from the left edge, divided by kLowHz, gives it.
    // A third of the width to the right is 10, so 100 Hz becomes 1000 Hz.
    const double hz = m_pressHz * hzAt(plotArea().left() + moved.x()) / kLowHz;
    const int freq = frequencyIndexNear(ids.freq, hz);
    if (freq != m.value(ids.freq))
        m.setValue(ids.freq, freq);
    // Offsetting from the 0 dB line turns the vertical distance alone into dB; moving down lowers
    // the gain.
    const double db = m_pressDb + dbAt(yOf(0) + moved.y());
    // Gain law: (v - 36) / 2 dB.
    const int gain = int(std::lround(db * 2.0)) + 36;
    // Moves that round to the present value write nothing. For +3 dB the value is 6 + 36 = 42.
    if (gain != m.value(ids.gain))
        m.setValue(ids.gain, gain);
}

void EqCurveView::mouseReleaseEvent(QMouseEvent *)
{
    m_dragBand = -1;
}

void EqCurveView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const int band = nodeAt(event->position());
    if (band < 0)
        return;
    FxParamModel &m = model();
    for (uint16_t id : {kBands[band].gain, kBands[band].freq, kBands[band].q})
        m.setValue(id, m.defaultValue(id));
    // Ends any drag, so that moves before the button is released do not shift the restored values.
    m_dragBand = -1;
}

void EqCurveView::wheelEvent(QWheelEvent *event)
{
    const int band = nodeAt(event->position());
    if (band < 0) {
        // Away from the handles the wheel is left to the parent widget, for instance to scroll.
        event->ignore();
        return;
    }
    event->accept();
    // A notch (120) is one Q step; smaller deltas add up.
    m_wheelRest += event->angleDelta().y();
    // Division rounds towards zero in both directions and the rest is kept: three deltas of 50
    // give 0, 0 and 1 step, leaving 30.
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (steps != 0) {
        FxParamModel &m = model();
        m.setValue(kBands[band].q, m.value(kBands[band].q) + steps);
    }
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
        // Of the lines drawn, only -12 and +12 get a label; a negative number brings its own sign.
        if (db != 0 && std::fmod(std::abs(db), 12.0) == 0)
            drawLabel(p, QPointF(a.left() + 2, yOf(db)),
                      QStringLiteral("%1%2").arg(db > 0 ? "+" : "").arg(db),
                      Qt::AlignLeft | Qt::AlignVCenter);
    }

    const EqResponse eq = response();
    // About one sample per pixel, and at least two, so that a very narrow plot does not divide by
    // zero.
    const int steps = std::max(2, int(a.width()));
    auto curve = [&](auto gainAt) {
        QPainterPath path;
        for (int i = 0; i <= steps; ++i) {
            const double x = a.left() + a.width() * i / steps;
            // Must follow the same law as xOf, or the curve would not pass under the grid and
            // handles at the right frequencies.
            const double hz = kLowHz * std::pow(kHighHz / kLowHz, double(i) / steps);
            // Clamped 2 dB beyond the range, so extreme gains stay near the plot.
            const QPointF pt(x, yOf(std::clamp(gainAt(hz), -kRangeDb - 2, kRangeDb + 2)));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        return path;
    };

    const QColor lit = eq.on ? accent() : SkinColours::kCaptionDim;
    // The faint curves of the single bands are drawn only while the EQ is on, beneath the sum.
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
    // Closing along the 0 dB line shades boosts down to it and cuts up to it.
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
    const char *names[] = {"L", "M", "H"};
    // Drawn after the curves, so the handles stay visible; the high band comes last, matching the
    // tie rule in nodeAt.
    for (int i = 0; i < 3; ++i) {
        const QPointF at = nodePosition(i);
        p.setPen(QPen(SkinColours::kWell, 1));
        p.setBrush(eq.on ? SkinColours::kTitle : SkinColours::kCaptionDim);
        p.drawEllipse(at, kNodeRadius, kNodeRadius);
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
