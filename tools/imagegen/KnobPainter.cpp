#include "KnobPainter.h"

#include "SkinColours.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include <stdexcept>

using namespace SkinColours;

namespace {

QColor grey(const QColor &c, bool dimmed)
{
    if (!dimmed)
        return c;
    const int v = qGray(c.rgb()) * 55 / 100;
    return QColor(v, v, v, c.alpha());
}

} // namespace

qreal KnobPainter::rowAngle(const PictureSpec &pic, int row)
{
    const int sweep = pic.intOption(QStringLiteral("sweep"), 150);
    if (pic.rows < 2)
        return 0;
    return -sweep + 2.0 * sweep * row / (pic.rows - 1);
}

void KnobPainter::drawKnob(QPainter &p, const QRectF &box, bool blackCap, qreal angle, bool dimmed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    const qreal skirt = s / 2 - 0.6;
    const qreal cap = s * 0.335;

    // Drop shadow and skirt; static in every row, so only the pointer moves.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawEllipse(c + QPointF(0, 0.6), skirt, skirt);
    QLinearGradient sk(c - QPointF(0, skirt), c + QPointF(0, skirt));
    sk.setColorAt(0, grey(QColor(92, 94, 99), dimmed));
    sk.setColorAt(0.5, grey(QColor(46, 47, 51), dimmed));
    sk.setColorAt(1, grey(QColor(24, 24, 26), dimmed));
    p.setBrush(sk);
    p.setPen(QPen(grey(QColor(8, 8, 9), dimmed), 0.9));
    p.drawEllipse(c, skirt - 0.4, skirt - 0.4);

    // Cap with a light from the top left.
    QRadialGradient cg(c - QPointF(cap * 0.45, cap * 0.55), cap * 1.7);
    if (blackCap) {
        cg.setColorAt(0, grey(QColor(96, 98, 104), dimmed));
        cg.setColorAt(1, grey(QColor(16, 16, 18), dimmed));
    } else {
        cg.setColorAt(0, grey(QColor(255, 255, 255), dimmed));
        cg.setColorAt(0.55, grey(QColor(222, 224, 228), dimmed));
        cg.setColorAt(1, grey(QColor(150, 152, 158), dimmed));
    }
    p.setBrush(cg);
    p.setPen(QPen(grey(QColor(20, 20, 22), dimmed), 0.8));
    p.drawEllipse(c, cap, cap);

    if (angle > -360) {
        const qreal rad = qDegreesToRadians(angle);
        const QPointF dir(qSin(rad), -qCos(rad));
        const qreal width = qMax<qreal>(1.6, s * 0.075);
        // On the cap: a dark line on a white cap, a white line on a black cap.
        p.setPen(QPen(blackCap ? QColor(250, 250, 250) : QColor(18, 18, 20), width, Qt::SolidLine,
                      Qt::RoundCap));
        p.drawLine(c + dir * (cap * 0.25), c + dir * (cap - 1.0));
        // On the skirt: a bright tick that reads on every background.
        p.setPen(QPen(QColor(255, 255, 255), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + dir * (cap + 1.2), c + dir * (skirt - 1.4));
    }
    p.restore();
}

void KnobPainter::knobRow(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    const QString cap = pic.option(QStringLiteral("cap"));
    if (cap != QLatin1String("white") && cap != QLatin1String("black"))
        throw std::runtime_error(
            (pic.name + QStringLiteral(": cap= must be white or black")).toStdString());
    drawKnob(kit.painter(), QRectF(r), cap == QLatin1String("black"), rowAngle(pic, row));
}

void KnobPainter::coveredKnob(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    // The on-screen dial sits at (4, 3) of this picture; only the frame around it shows
    // when the dial is drawn on top, so the frame carries the "out of use" look.
    QPainter &p = kit.painter();
    kit.fill(r, QColor(26, 26, 28));
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 72), 1.2));
    for (int x = -r.height(); x < r.width(); x += 4)
        p.drawLine(QPointF(x, r.bottom() + 1), QPointF(x + r.height() + 1, r.top()));
    p.restore();
    kit.frame(r, QColor(88, 88, 90));
    kit.fill(QRect(r.left() + 2, r.top() + 1, r.width() - 4, 1), QColor(26, 26, 28));
    drawKnob(p, QRectF(r.left() + 4, r.top() + 3, 28, 28), true, -400, true);
    kit.fill(QRect(r.left() + 6, r.bottom() - 4, r.width() - 12, 3), QColor(110, 110, 112));
}

void KnobPainter::faderKnob(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    QPainter &p = kit.painter();
    const bool red = pic.option(QStringLiteral("cap")) == QLatin1String("red");
    // The cap is narrower than its picture: the three clear columns each side keep the
    // scale numbers beside the slot readable wherever the cap stands.
    const QRect cap = r.adjusted(3, 0, -3, 0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(cap).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.topRight());
    if (red) {
        g.setColorAt(0, QColor(120, 20, 18));
        g.setColorAt(0.45, QColor(236, 70, 58));
        g.setColorAt(1, QColor(140, 26, 22));
    } else {
        g.setColorAt(0, QColor(120, 122, 126));
        g.setColorAt(0.45, QColor(238, 240, 243));
        g.setColorAt(1, QColor(132, 134, 138));
    }
    p.setPen(QPen(QColor(10, 10, 11), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 2, 2);
    p.restore();
    // Grip ridges above and below the index line; the index line marks the knob's centre.
    const QColor ridgeDark = red ? QColor(110, 18, 16, 200) : QColor(70, 72, 76, 200);
    const QColor ridgeLight = red ? QColor(255, 150, 140, 120) : QColor(255, 255, 255, 150);
    for (int y : {3, 6, 9, 19, 22, 25}) {
        kit.hline(cap.left() + 2, cap.right() - 2, cap.top() + y, ridgeDark);
        kit.hline(cap.left() + 2, cap.right() - 2, cap.top() + y + 1, ridgeLight);
    }
    const int mid = cap.top() + cap.height() / 2 - 1;
    kit.fill(QRect(cap.left() + 1, mid, cap.width() - 2, 2),
             red ? QColor(255, 255, 255) : QColor(12, 12, 14));
}
