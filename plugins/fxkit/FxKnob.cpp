#include "FxKnob.h"

#include "FxParamModel.h"
#include "FxStyle.h"
#include "SkinColours.h"
#include "controls/DialMath.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Pixels of drag per step: the editor's own knob law (DialMath), four times
// finer with Shift.
double pixelsPerStep(int minimum, int maximum, bool fine)
{
    const double perStep = 1.0 / DialMath::linearFactor(minimum, maximum);
    return fine ? perStep * 4.0 : perStep;
}
} // namespace

FxKnob::FxKnob(FxParamModel &model, uint16_t id, const QString &caption, QWidget *parent)
    : QWidget(parent), m_model(model), m_id(id), m_caption(caption), m_accent(SkinColours::kAccent)
{
    setFocusPolicy(Qt::WheelFocus);
    setCursor(Qt::SizeVerCursor);
    setAccessibleName(caption);
    m_model.repaintOnChange(this, m_id);
}

int FxKnob::value() const
{
    return m_model.value(m_id);
}

void FxKnob::setAccent(const QColor &accent)
{
    m_accent = accent;
    update();
}

double FxKnob::pointerAngle() const
{
    return DialMath::angleOfValue(value(), m_model.minimum(m_id), m_model.maximum(m_id), kSweep);
}

void FxKnob::step(int steps)
{
    if (steps != 0)
        m_model.setValue(m_id, value() + steps);
}

void FxKnob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width() - 8, height() - 18);
    const QRectF dial((width() - d) / 2.0, 14, d, d);
    const QPointF c = dial.center();
    const double r = d / 2.0;

    p.setFont(FxStyle::captionFont(9));
    p.setPen(SkinColours::kCaption);
    p.drawText(QRect(0, 0, width(), 13), Qt::AlignCenter, m_caption);

    // Scale: the unlit track and the lit arc from the minimum to the value.
    const double startQt = 90.0 + kSweep / 2.0; // Qt angles: 0 = 3 o'clock, counter-clockwise
    const QRectF track = dial.adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(SkinColours::kWell, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(track, int(startQt * 16), int(-kSweep * 16));
    const double angle = pointerAngle();
    p.setPen(QPen(hasFocus() ? m_accent.lighter(130) : m_accent, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(track, int(startQt * 16), int(-angle * 16));

    // Cap: a dark knurled body with a lighter rim.
    const double capR = r - 5;
    QRadialGradient body(c - QPointF(capR / 3, capR / 3), capR * 1.6);
    body.setColorAt(0, QColor(92, 94, 99));
    body.setColorAt(0.6, QColor(46, 47, 51));
    body.setColorAt(1, QColor(22, 22, 24));
    p.setPen(QPen(SkinColours::kEdgeDark, 1));
    p.setBrush(body);
    p.drawEllipse(c, capR, capR);

    // Pointer from near the centre to the rim.
    const double rad = (angle - kSweep / 2.0) * M_PI / 180.0;
    const QPointF dir(std::sin(rad), -std::cos(rad));
    p.setPen(QPen(SkinColours::kTitle, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (capR * 0.25), c + dir * (capR - 1.5));
}

void FxKnob::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    if (event->modifiers() == Qt::ControlModifier) {
        m_model.setValue(m_id, m_model.defaultValue(m_id));
        return;
    }
    m_dragging = true;
    m_dragLastY = event->globalPosition().y();
    m_dragSteps = 0;
}

void FxKnob::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Movement accumulates in steps of the current mode, so that pressing or
    // releasing Shift during a drag neither jumps nor loses a part step.
    const bool fine = event->modifiers() == Qt::ShiftModifier;
    const double y = event->globalPosition().y();
    m_dragSteps +=
        (m_dragLastY - y) / pixelsPerStep(m_model.minimum(m_id), m_model.maximum(m_id), fine);
    m_dragLastY = y;
    const int steps = int(m_dragSteps);
    m_dragSteps -= steps;
    step(steps);
}

void FxKnob::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void FxKnob::wheelEvent(QWheelEvent *event)
{
    // Touchpads and smooth wheels send parts of a notch: they add up.
    step(m_wheel.add(event->angleDelta().y()));
    event->accept();
}

void FxKnob::keyPressEvent(QKeyEvent *event)
{
    const int page = std::max(1, (m_model.maximum(m_id) - m_model.minimum(m_id)) / 10);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_PageUp:
        step(page);
        break;
    case Qt::Key_PageDown:
        step(-page);
        break;
    case Qt::Key_Home:
        m_model.setValue(m_id, m_model.minimum(m_id));
        break;
    case Qt::Key_End:
        m_model.setValue(m_id, m_model.maximum(m_id));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
