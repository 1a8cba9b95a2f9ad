/*
 * Draws the key symbols around the centre of a box and tells callers which names exist. draw()
 * sets up one pen from the shorter side of the box, and most branches then adjust it before
 * putting down their shape. The names stand both in kGlyphs and in the branches of draw(), so a
 * new symbol has to go into both: has() answers from the list alone, while draw() throws for a
 * name without a branch.
 */
#include "KeyGlyphs.h"

#include <QPainterPath>
#include <QStringList>

#include <stdexcept>

namespace {

const QStringList kGlyphs = {
    QStringLiteral("close"),      QStringLiteral("minimise"),   QStringLiteral("menu"),
    QStringLiteral("link"),       QStringLiteral("phase"),      QStringLiteral("power"),
    QStringLiteral("headphones"), QStringLiteral("arrowright"), QStringLiteral("folder"),
};

} // namespace

bool KeyGlyphs::has(const QString &name)
{
    return kGlyphs.contains(name);
}

void KeyGlyphs::draw(QPainter &p, const QString &name, const QRectF &box, const QColor &colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    // The stroke is 13% of the shorter side but at least 1.3 pixels, a limit reached at a side of
    // 10.
    QPen pen(colour, qMax<qreal>(1.3, s * 0.13), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal h = s / 2;
    if (name == QLatin1String("close")) {
        const qreal d = h * 0.62;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    } else if (name == QLatin1String("minimise")) {
        // The painter holds its own copy of the pen, so a change to it takes effect only after
        // another setPen().
        pen.setCapStyle(Qt::FlatCap);
        pen.setWidthF(2.0);
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - h * 0.65, c.y() + h * 0.45),
                   QPointF(c.x() + h * 0.65, c.y() + h * 0.45));
    } else if (name == QLatin1String("menu")) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setWidthF(1.6);
        p.setPen(pen);
        for (int i = -1; i <= 1; ++i) {
            const qreal y = c.y() + i * h * 0.5;
            p.drawLine(QPointF(c.x() - h * 0.65, y), QPointF(c.x() + h * 0.65, y));
        }
    } else if (name == QLatin1String("link")) {
        // Two interlocking chain links lying on their side.
        pen.setWidthF(1.4);
        p.setPen(pen);
        // The links follow the box's width and height separately, not its shorter side. With lw =
        // 10 they span -13 to 1.5 and -1.5 to 13 around the centre, so they overlap by 3.
        const qreal lw = box.width() * 0.34;
        const qreal lh = box.height() * 0.56;
        p.drawRoundedRect(QRectF(c.x() - lw * 1.3, c.y() - lh / 2, lw * 1.45, lh), lh / 2, lh / 2);
        p.drawRoundedRect(QRectF(c.x() - lw * 0.15, c.y() - lh / 2, lw * 1.45, lh), lh / 2, lh / 2);
    } else if (name == QLatin1String("phase")) {
        const qreal r = h * 0.52;
        p.drawEllipse(c, r, r);
        p.drawLine(c + QPointF(-r * 1.15, r * 1.15), c + QPointF(r * 1.15, -r * 1.15));
    } else if (name == QLatin1String("power")) {
        const qreal r = h * 0.55;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60);
        arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60, 300);
        p.drawPath(arc);
        p.drawLine(c + QPointF(0, -r * 1.25), c + QPointF(0, -r * 0.1));
    } else if (name == QLatin1String("headphones")) {
        const qreal r = h * 0.6;
        QPainterPath band;
        band.arcMoveTo(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 2 * r), 180);
        // Qt counts angles anticlockwise from three o'clock. The negative sweep runs clockwise
        // from the left end over the top to the right end.
        band.arcTo(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 2 * r), 180, -180);
        p.drawPath(band);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        const qreal cw = r * 0.5, ch = r * 0.85;
        // The cups mirror each other, each with a quarter of its width outside the end of the band
        // and the rest inside.
        p.drawRoundedRect(QRectF(c.x() - r - cw * 0.25, c.y() + r * 0.05, cw, ch), 1.2, 1.2);
        p.drawRoundedRect(QRectF(c.x() + r - cw * 0.75, c.y() + r * 0.05, cw, ch), 1.2, 1.2);
    } else if (name == QLatin1String("arrowright")) {
        pen.setWidthF(1.8);
        p.setPen(pen);
        // The shaft stops just short of the tip at 0.55, where the two strokes of the head meet.
        p.drawLine(c + QPointF(-h * 0.6, 0), c + QPointF(h * 0.5, 0));
        p.drawLine(c + QPointF(h * 0.55, 0), c + QPointF(h * 0.1, -h * 0.45));
        p.drawLine(c + QPointF(h * 0.55, 0), c + QPointF(h * 0.1, h * 0.45));
    } else if (name == QLatin1String("folder")) {
        pen.setWidthF(1.2);
        p.setPen(pen);
        QPainterPath f;
        const qreal l = c.x() - h * 0.7, r = c.x() + h * 0.7, t = c.y() - h * 0.45,
                    b = c.y() + h * 0.5;
        f.moveTo(l, b);
        f.lineTo(l, t);
        f.lineTo(l + h * 0.5, t);
        f.lineTo(l + h * 0.65, t + h * 0.2);
        f.lineTo(r, t + h * 0.2);
        f.lineTo(r, b);
        f.closeSubpath();
        QColor fillColour = colour;
        // A faint fill in the symbol's own colour keeps the outline readable; this replaces
        // whatever alpha the caller's colour had.
        fillColour.setAlpha(70);
        p.setBrush(fillColour);
        p.drawPath(f);
    } else {
        // Keeps save and restore paired when the name is unknown, as the throw never reaches the
        // last line.
        p.restore();
        throw std::runtime_error(
            QStringLiteral("unknown key symbol \"%1\"").arg(name).toStdString());
    }
    p.restore();
}
