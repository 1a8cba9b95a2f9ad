/*
 * Paints input icons and window icons as vector shapes. inputIcon() and appIcon() choose the
 * drawing from the picture's kind option and throw std::runtime_error for a value they do not
 * know. The window icons take their measures as fractions of the tile width and so scale with it,
 * while the input icon uses fixed pixel offsets. appIcon() switches antialiasing on for the three
 * private painters, which leave pen and brush changed and rely on its save and restore.
 */
#include "IconPainter.h"

#include "MixerLayouts.h"
#include "SkinColours.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <stdexcept>

using namespace SkinColours;

namespace {

// The rim is 1/48 of the width but at least one pixel: a 16-pixel tile gets 1, a 96-pixel tile
// gets 2. The half-pixel inset puts a one-pixel rim exactly on the outermost pixels.
void iconTile(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom,
              const QColor &rim)
{
    const qreal radius = r.width() * 0.18;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(rim, qMax<qreal>(1.0, r.width() / 48)));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace

void IconPainter::inputIcon(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    // The kind is settled before anything is painted, so a bad value throws with the painter state
    // untouched.
    const QString kind = pic.option(QStringLiteral("kind"));
    QPainter &p = kit.painter();
    QColor colour;
    QString label;
    if (kind == QLatin1String("analog")) {
        colour = MixerLayouts::portColour(0);
        label = QStringLiteral("ANLG");
    } else if (kind == QLatin1String("optical")) {
        colour = MixerLayouts::portColour(8);
        label = QStringLiteral("OPT");
    } else if (kind == QLatin1String("line")) {
        colour = QColor(200, 202, 206);
        label = QStringLiteral("LINE");
    } else {
        throw std::runtime_error(
            (pic.name + QStringLiteral(": kind= must be analog, optical or line")).toStdString());
    }
    kit.fill(r, QColor(24, 25, 27));
    kit.bevel(r, QColor(10, 10, 11), QColor(70, 72, 77));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The socket's radius of 8 around this centre ends 18.5 pixels below the top, which keeps it
    // clear of the caption starting at 21.
    const QPointF c(r.left() + r.width() / 2.0, r.top() + 10.5);
    // The socket: metal ring and a black face.
    QRadialGradient ring(c - QPointF(2, 2), 11);
    ring.setColorAt(0, QColor(210, 212, 216));
    ring.setColorAt(1, QColor(86, 88, 92));
    p.setPen(QPen(QColor(8, 8, 9), 0.8));
    p.setBrush(ring);
    if (kind == QLatin1String("optical")) {
        p.drawRoundedRect(QRectF(c.x() - 7.5, c.y() - 7.5, 15, 15), 3, 3);
        p.setBrush(QColor(10, 10, 11));
        QPainterPath port;
        // Outline of the opening: square corners at the bottom, rounded ones at the top, 9 pixels
        // each way.
        port.moveTo(c.x() - 4.5, c.y() + 4.5);
        port.lineTo(c.x() - 4.5, c.y() - 2);
        port.quadTo(c.x() - 4.5, c.y() - 4.5, c.x() - 2, c.y() - 4.5);
        port.lineTo(c.x() + 2, c.y() - 4.5);
        port.quadTo(c.x() + 4.5, c.y() - 4.5, c.x() + 4.5, c.y() - 2);
        port.lineTo(c.x() + 4.5, c.y() + 4.5);
        port.closeSubpath();
        p.drawPath(port);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 60, 44));
        p.drawEllipse(c + QPointF(0, 0.5), 1.6, 1.6);
    } else {
        p.drawEllipse(c, 8, 8);
        p.setBrush(QColor(10, 10, 11));
        p.drawEllipse(c, 5.6, 5.6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 172, 176));
        if (kind == QLatin1String("analog")) {
            for (const QPointF &d : {QPointF(-2.2, -1.4), QPointF(2.2, -1.4), QPointF(0, 2.4)})
                p.drawEllipse(c + d, 1.0, 1.0);
        } else {
            p.drawEllipse(c, 2.0, 2.0);
        }
    }
    // Restored before the caption, so the antialiasing and pens set for the socket do not reach
    // the text drawing.
    p.restore();
    kit.caption(QRect(r.left() + 1, r.top() + 21, r.width() - 2, 8), label, FontKit::CondensedBold,
                8, colour);
}

void IconPainter::mainIcon(QPainter &p, const QRectF &r)
{
    iconTile(p, r, QColor(58, 62, 70), QColor(18, 20, 24), QColor(16, 155, 190));
    const qreal w = r.width();
    // Three fader slots with their knobs at different heights, and a knob above each.
    const qreal slotTop = r.top() + w * 0.38, slotBottom = r.bottom() - w * 0.1;
    // Knob positions as fractions of the slot, counted from its top, so 0.35 stands higher than
    // 0.75. On a square tile 100 wide the slot runs from 38 to 90, and 0.35 puts the first knob at
    // 38 + 52 * 0.35 = 56.2.
    const qreal knobs[] = {0.35, 0.75, 0.55};
    for (int i = 0; i < 3; ++i) {
        const qreal x = r.left() + w * (0.27 + 0.23 * i);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(4, 4, 5));
        p.drawRoundedRect(QRectF(x - w * 0.035, slotTop, w * 0.07, slotBottom - slotTop), w * 0.03,
                          w * 0.03);
        const qreal y = slotTop + (slotBottom - slotTop) * knobs[i];
        // Both end points share the same y, so the shading runs purely from left to right and the
        // knob's height does not matter.
        QLinearGradient cap(QPointF(x - w * 0.08, 0), QPointF(x + w * 0.08, 0));
        cap.setColorAt(0, i == 1 ? QColor(20, 140, 175) : QColor(170, 172, 176));
        cap.setColorAt(0.5, i == 1 ? QColor(90, 215, 245) : QColor(250, 250, 252));
        cap.setColorAt(1, i == 1 ? QColor(20, 140, 175) : QColor(170, 172, 176));
        p.setBrush(cap);
        p.setPen(QPen(QColor(6, 6, 7), w / 80));
        p.drawRoundedRect(QRectF(x - w * 0.1, y - w * 0.07, w * 0.2, w * 0.14), w * 0.025,
                          w * 0.025);
        // Knob with a pointer.
        const QPointF kc(x, r.top() + w * 0.2);
        QRadialGradient kg(kc - QPointF(w * 0.03, w * 0.03), w * 0.12);
        kg.setColorAt(0, QColor(255, 255, 255));
        kg.setColorAt(1, QColor(150, 152, 158));
        p.setBrush(kg);
        p.drawEllipse(kc, w * 0.09, w * 0.09);
        // Pointer angles of -120, -10 and 100 degrees, with 0 straight up and clockwise positive.
        // The cosine is negated below because y grows downwards.
        const qreal a = qDegreesToRadians(-120.0 + 110.0 * i);
        p.setPen(QPen(QColor(16, 16, 18), w / 30, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(kc, kc + QPointF(qSin(a), -qCos(a)) * (w * 0.08));
    }
}

void IconPainter::effectIcon(QPainter &p, const QRectF &r, const QColor &curve)
{
    // The curve colour also draws the rim, so it is the one thing that tells two effect icons
    // apart.
    iconTile(p, r, QColor(40, 44, 50), QColor(12, 13, 16), curve);
    const qreal w = r.width();
    p.setPen(QPen(QColor(255, 255, 255, 30), qMax<qreal>(1.0, w / 64)));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(r.left() + w * 0.12, r.top() + w * 0.25 * i),
                   QPointF(r.right() - w * 0.12, r.top() + w * 0.25 * i));
        p.drawLine(QPointF(r.left() + w * 0.25 * i, r.top() + w * 0.12),
                   QPointF(r.left() + w * 0.25 * i, r.bottom() - w * 0.12));
    }
    // An equaliser curve: a low shelf, a bell and a high cut.
    QPainterPath path;
    const qreal left = r.left() + w * 0.1, right = r.right() - w * 0.1, mid = r.top() + w * 0.55;
    for (int i = 0; i <= 60; ++i) {
        const qreal t = i / 60.0;
        // The bracket is a height in tile widths, subtracted because y grows downwards. On a
        // square tile 100 wide mid is 55: the peak at t = 0.58 reaches about 55 - 24 = 31, and at
        // t = 1 the last term drops the curve to about 75. qMax keeps that term at zero up to t =
        // 0.8.
        const qreal y = mid
            - w
                * (0.12 * qExp(-qPow((t - 0.2) / 0.12, 2)) + 0.24 * qExp(-qPow((t - 0.58) / 0.1, 2))
                   - 0.2 * qPow(qMax(0.0, t - 0.8) / 0.2, 2));
        const QPointF pt(left + (right - left) * t, y);
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    p.setPen(QPen(curve, w / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tile's gradient brush is still set, and drawPath() would fill the area under the curve
    // with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void IconPainter::reverbIcon(QPainter &p, const QRectF &r)
{
    iconTile(p, r, QColor(36, 34, 52), QColor(10, 10, 16), QColor(160, 120, 255));
    const qreal w = r.width();
    const QPointF c = r.center();
    QRadialGradient orb(c - QPointF(w * 0.08, w * 0.1), w * 0.32);
    orb.setColorAt(0, QColor(240, 230, 255));
    orb.setColorAt(0.35, QColor(150, 110, 250));
    orb.setColorAt(1, QColor(40, 24, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(orb);
    p.drawEllipse(c, w * 0.22, w * 0.22);
    p.setBrush(Qt::NoBrush);
    // Two flattened rings with half-widths of 0.30 and 0.38 of the tile, the outer one fainter
    // (alpha 120 against 200). They are drawn after the orb and therefore cross in front of it.
    for (int i = 0; i < 2; ++i) {
        p.setPen(QPen(QColor(190, 170, 255, 200 - 80 * i), w / 24));
        p.drawEllipse(c, w * (0.3 + 0.08 * i), w * (0.3 + 0.08 * i) * 0.42);
    }
}

void IconPainter::appIcon(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QString kind = pic.option(QStringLiteral("kind"));
    const QRectF box(r);
    if (kind == QLatin1String("main"))
        mainIcon(p, box);
    else if (kind == QLatin1String("chfx0"))
        effectIcon(p, box, QColor(60, 200, 240));
    else if (kind == QLatin1String("chfx1"))
        effectIcon(p, box, QColor(255, 160, 50));
    else if (kind == QLatin1String("orbz"))
        reverbIcon(p, box);
    else {
        // The throw skips the restore at the end, so the saved state has to be popped here.
        p.restore();
        throw std::runtime_error((pic.name + QStringLiteral(": unknown icon kind")).toStdString());
    }
    p.restore();
}
