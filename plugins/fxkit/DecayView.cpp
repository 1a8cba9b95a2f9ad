#include "DecayView.h"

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
constexpr double kFloorDb = -66.0;
constexpr uint16_t kReverbTime = 106;
// The tail starts 3 dB down and falls 60 dB per reverb time: it reaches the
// floor after this many reverb times.
constexpr double floorReachedAfter()
{
    return (-kFloorDb - 3.0) / 60.0;
}
} // namespace

DecayView::DecayView(FxParamModel &model, const QColor &accent, QWidget *parent)
    : FxDisplay(model, accent, parent)
{}

void DecayView::setCharacter(int reverbType)
{
    m_character = DecayShape::Character(std::clamp(reverbType, 0, 2));
    update();
}

DecayShape DecayView::shape() const
{
    const FxParamModel &m = model();
    DecayShape s;
    s.character = m_character;
    s.timeSeconds = ValueLaws::reverbSeconds(m.value(kReverbTime));
    s.preDelayMs = m.value(kReverbPreDelay);
    s.earlyLevelDb = ValueLaws::attenuatorDb(m.value(kReverbEarlyLevel));
    s.roomSize = m.value(kReverbRoomSize) / 100.0;
    s.diffusion = m.value(kReverbDiffusion) / 100.0;
    s.damping = m.value(kReverbDamping) / 100.0;
    return s;
}

double DecayView::axisSeconds(const DecayShape &shape)
{
    // Whole seconds (or halves below 2 s) just past where the tail reaches the floor.
    const double end = shape.tailStart() + shape.timeSeconds * 1.1;
    // With the default shape the tail starts at 0.05 s and lasts 2.0 * 1.1 s, so 2.25 rounds up to
    // 3 s. With a 1 s reverb time, 1.15 rounds up to 1.5 s.
    return end < 2.0 ? std::ceil(end * 2.0) / 2.0 : std::ceil(end);
}

void DecayView::paintContent(QPainter &p)
{
    const QRectF a = plotArea().adjusted(4, 4, -4, -12);
    const DecayShape s = shape();
    const double span = axisSeconds(s);
    auto pt = [&](double t, double db) {
        return QPointF(a.left() + a.width() * t / span,
                       a.top() + a.height() * std::clamp(db, kFloorDb, 0.0) / kFloorDb);
    };

    const double tick = span <= 2 ? 0.25 : span <= 6 ? 1.0 : 2.0;
    for (double t = 0; t <= span + 1e-9; t += tick) {
        drawGridLine(p, QLineF(pt(t, 0), pt(t, kFloorDb)), std::fmod(t, 1.0) == 0);
        drawLabel(p, QPointF(pt(t, kFloorDb).x(), a.bottom() + 11), QStringLiteral("%1s").arg(t),
                  Qt::AlignHCenter | Qt::AlignBottom);
    }
    for (double db = -12; db > kFloorDb; db -= 12)
        drawGridLine(p, QLineF(pt(0, db), pt(span, db)), db == -60);

    // The tail as one curve: its fill and the line along its top share the
    // same points, from the tail's start to where it reaches the floor.
    const double end = std::min(span, s.tailStart() + s.timeSeconds * floorReachedAfter());
    QPolygonF edge;
    for (int i = 0; i <= 100; ++i) {
        const double t = s.tailStart() + (end - s.tailStart()) * i / 100.0;
        edge.append(pt(t, s.tailDb(t)));
    }
    QPainterPath area;
    area.moveTo(pt(s.tailStart(), kFloorDb));
    for (const QPointF &point : edge)
        area.lineTo(point);
    area.lineTo(pt(end, kFloorDb));
    area.closeSubpath();
    const QColor c = accent();
    p.setPen(Qt::NoPen);
    QLinearGradient fade(a.topLeft(), a.topRight());
    fade.setColorAt(0, QColor(c.red(), c.green(), c.blue(), 140));
    fade.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 30));
    p.setBrush(fade);
    p.drawPath(area);
    p.setPen(QPen(c.lighter(140), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(edge);

    // Direct sound, then each early reflection as a spike.
    p.setPen(QPen(SkinColours::kTitle, 2));
    p.drawLine(pt(0, kFloorDb), pt(0, 0));
    p.setPen(QPen(SkinColours::kZeroMark, 1.5));
    for (const DecayShape::Reflection &r : s.earlyReflections())
        p.drawLine(pt(r.time, kFloorDb), pt(r.time, r.levelDb));

    drawLabel(p, QPointF(a.right(), a.top()),
              QStringLiteral("RT60 %1 s").arg(s.timeSeconds, 0, 'f', 1),
              Qt::AlignRight | Qt::AlignTop);
}
