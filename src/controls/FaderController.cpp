/*
 * Turns mouse, wheel, key and accessibility input into fader values and paints the knob at the
 * pixel its value maps to. Input that alters the value ends in setValue, which clamps it, writes
 * it and emits the signal; the device's answer comes back through onParameterChanged. m_value
 * changes at once, but the knob of a bound fader waits for that report, so value and knob position
 * can differ for a while. Positions count pixels from the top, and a new travel, local range or
 * direction is followed by updateKnobPosition.
 */
#include "controls/FaderController.h"

#include "controls/ControlAccessibility.h"
#include "controls/FaderMapping.h"
#include "controls/KeyboardState.h"
#include "controls/LevelControlSupport.h"
#include "controls/SkinPixmaps.h"
#include "controls/ValueStep.h"
#include "device/ParamChangeEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

FaderController::FaderController(QWidget *parent, const QRect &geometry,
                                 const QString &trackImagePath, const QString &knobImagePath)
    : AbstractController(parent),
      m_track(SkinPixmaps::pixmap(trackImagePath)),
      m_knob(SkinPixmaps::pixmap(knobImagePath))
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("FaderController"));
    // Tab reaches it as a click does: keyboard users adjust it with the keys.
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(geometry);
    // Qt holds back the resize event of a hidden widget until it is shown, so travel and knob
    // position are worked out here too. Value 0 on the inverted default range 0..127 puts the knob
    // at the bottom.
    computeTravel();
    m_knobPosition = positionOfValue(m_value);
    m_previousKnobPosition = m_knobPosition;
}

void FaderController::computeTravel()
{
    // A control 140 high with a knob 20 high has a travel of 120; a knob taller than the control
    // gives 0, not a negative travel.
    m_travel = std::max(0, height() - SkinPixmaps::size(m_knob).height());
}

void FaderController::resizeEvent(QResizeEvent *event)
{
    AbstractController::resizeEvent(event);
    computeTravel();
    updateKnobPosition();
}

void FaderController::setInverted(bool inverted)
{
    m_inverted = inverted;
    updateKnobPosition();
}

// The ends may come in either order. m_value is not clamped here: the next setValue does that, and
// until then the mapping keeps the knob inside the travel.
void FaderController::setLocalRange(int minimum, int maximum)
{
    m_localMinimum = std::min(minimum, maximum);
    m_localMaximum = std::max(minimum, maximum);
    updateKnobPosition();
}

void FaderController::range(int &minimum, int &maximum) const
{
    LevelControlSupport::range(this, m_localMinimum, m_localMaximum, minimum, maximum);
}

int FaderController::accessibleMinimum() const
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    return minimum;
}

int FaderController::accessibleMaximum() const
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    return maximum;
}

QString FaderController::accessibleValueText() const
{
    return m_valueText.isEmpty() ? QString::number(m_value) : m_valueText;
}

QRect FaderController::knobRect() const
{
    return QRect(QPoint(0, m_knobPosition), SkinPixmaps::size(m_knob));
}

// Flips first and maps second; valueOfPosition undoes this in reverse order. On an inverted fader
// with range 0..127, value 127 flips to 0 and lands at the top.
int FaderController::positionOfValue(int value)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    return FaderMapping::positionOfValue(FaderMapping::flip(value, minimum, maximum, m_inverted),
                                         minimum, maximum, m_travel);
}

int FaderController::valueOfPosition(int position)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    const int clamped = std::clamp(position, 0, m_travel);
    const int value = FaderMapping::valueOfPosition(clamped, minimum, maximum, m_travel);
    return FaderMapping::flip(value, minimum, maximum, m_inverted);
}

void FaderController::updateKnobPosition()
{
    const int position = positionOfValue(m_value);
    // Neighbouring values can share a pixel on a short travel; no repaint is needed then.
    if (position == m_knobPosition)
        return;
    m_previousKnobPosition = m_knobPosition;
    m_knobPosition = position;
    update();
}

void FaderController::setValue(int value, bool write)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    // std::clamp requires a lower bound that does not exceed the upper one; std::max ensures it
    // even if the range comes back reversed.
    value = std::clamp(value, minimum, std::max(minimum, maximum));
    // Done before the equality test, so a user action that leaves the value as it is still
    // activates the channel.
    if (write)
        LevelControlSupport::ensureChannelActive(this);
    if (value == m_value)
        return;
    m_value = value;
    if (write)
        writeParameter(value);
    // With a device bound the knob moves when the device reports the value.
    if (!isBound())
        updateKnobPosition();
    emit valueChanged(value);
    // A bound fader is announced when the device reports the value with its
    // text, so that readers never get the new value with the old text.
    if (!isBound())
        ControlAccessibility::notifyValueChanged(this, value);
}

// Takes the device's value unclamped and neither writes nor emits valueChanged, so a report does
// not start another write from here.
void FaderController::onParameterChanged(ParamChangeEvent *event)
{
    m_value = event->value();
    m_valueText = event->text();
    updateKnobPosition();
    ControlAccessibility::notifyValueChanged(this, m_value);
}

void FaderController::paintControl(QPainter *painter)
{
    if (!m_track.isNull()) {
        // The track is drawn above and below the knob, not behind it, so it cannot show through
        // transparent knob pixels. With a knob 20 high at position 40 on a track 120 high, rows 0
        // to 39 and 60 to 119 are drawn.
        const int below = m_knobPosition + SkinPixmaps::size(m_knob).height();
        if (m_knobPosition > 0)
            SkinPixmaps::drawPart(painter, QPoint(0, 0), m_track,
                                  QRect(0, 0, SkinPixmaps::size(m_track).width(), m_knobPosition));
        if (below < SkinPixmaps::size(m_track).height())
            SkinPixmaps::drawPart(painter, QPoint(0, below), m_track,
                                  QRect(0, below, SkinPixmaps::size(m_track).width(),
                                        SkinPixmaps::size(m_track).height() - below));
    }
    if (!m_knob.isNull())
        painter->drawPixmap(QPoint(0, m_knobPosition), m_knob);
}

void FaderController::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    press(event);
}

void FaderController::resetToDefault()
{
    int defaultValue = 0;
    if (readDefault(defaultValue))
        setValue(defaultValue, true);
}

void FaderController::press(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const bool onKnob = knobRect().contains(point);
    // Leaving before m_dragging is set makes mouseMoveEvent ignore the moves that follow.
    if (!onKnob && m_mouseMode == kTouch)
        return;
    m_dragging = true;
    m_pressedOutsideKnob = !onKnob;

    const Qt::KeyboardModifiers modifiers = KeyboardState::modifiers(event);
    if (KeyboardState::isExactly(modifiers, Qt::ShiftModifier)) {
        // The value stays put; fineDrag takes this point as its anchor once the pointer moves.
        m_shiftPressPoint = point;
        return;
    }
    if (KeyboardState::isExactly(modifiers, Qt::ControlModifier)) {
        resetToDefault();
        // Ends the drag, or the next move with the button held would overwrite the default just
        // set.
        m_dragging = false;
        return;
    }
    if (onKnob) {
        // Keeps the knob from jumping to the pointer: grabbed at 46 with the knob at 40 the offset
        // is 6, so a move to 56 asks for position 50.
        m_grabOffset = point.y() - m_knobPosition;
        return;
    }
    // Jump mode, pressed on the track.
    if (!m_fineActive) {
        // Centres the knob on the pointer: a press at 80 with a knob 20 high asks for position 70,
        // and the offset of 10 lets the drag go on from there.
        setValue(valueOfPosition(point.y() - SkinPixmaps::size(m_knob).height() / 2), true);
        m_grabOffset = SkinPixmaps::size(m_knob).height() / 2;
    } else {
        m_fineValue = m_value;
        m_grabOffset = point.y() - m_knobPosition;
    }
}

void FaderController::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging || !isEnabled())
        return;
    const QPoint point = event->position().toPoint();
    if (KeyboardState::isExactly(KeyboardState::modifiers(event), Qt::ShiftModifier))
        fineDrag(point);
    else
        setValue(valueOfPosition(point.y() - m_grabOffset), true);
}

void FaderController::fineDrag(QPoint point)
{
    if (!m_fineActive) {
        m_fineLastY = point.y();
        m_fineActive = true;
        m_fineValue = m_fineStartValue = m_value;
        // (-1, -1) means Shift was not down at the press: the drag turned fine on the way and is
        // anchored at the present pointer.
        m_fineAnchor = m_shiftPressPoint != QPoint(-1, -1) ? m_shiftPressPoint : point;
    }
    if (m_travel <= 0)
        return;
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    // Half a value step per pixel of the normal drag.
    const double scale = (double(maximum) - double(minimum)) / m_travel * 0.5;
    if (scale <= 0.0)
        return;
    // The pointer positions at which the value reaches its ends, seen from
    // the anchor; "up" raises the level of an inverted fader.
    const int up = m_inverted ? -1 : 1;
    // With range 0..127 and travel 254 the scale is 0.25 per pixel. Starting from 100 on an
    // inverted fader, the maximum is (127 - 100) / 0.25 = 108 pixels above the anchor.
    const int maxLine =
        m_fineAnchor.y() + up * int(std::trunc((maximum - m_fineStartValue) / scale));
    const int minLine =
        m_fineAnchor.y() - up * int(std::trunc((m_fineStartValue - minimum) / scale));
    const bool beyondMax = up < 0 ? point.y() < maxLine : point.y() > maxLine;
    const bool beyondMin = up < 0 ? point.y() > minLine : point.y() < minLine;
    // While the value rests at an end and the pointer is past that end's line, moves are ignored;
    // the value leaves the end once the pointer has come back over the line.
    if ((m_value == maximum && beyondMax) || (m_value == minimum && beyondMin))
        return;

    const int dy = point.y() - m_fineLastY;
    if (dy != 0) {
        const double change = scale * std::abs(dy);
        // Moving up raises an inverted fader, moving down an upright one.
        const bool raising = (dy < 0) == m_inverted;
        m_fineValue += raising ? change : -change;
    }
    m_fineValue = std::clamp(m_fineValue, double(minimum), double(maximum));
    // At an end the next distance is measured from the line, not the pointer, so the overshoot is
    // not counted on the way back.
    if (m_fineValue >= maximum)
        m_fineLastY = maxLine;
    else if (m_fineValue <= minimum)
        m_fineLastY = minLine;
    else
        m_fineLastY = point.y();
    // setValue takes whole numbers, so the fraction is kept in m_fineValue: at 0.25 per pixel,
    // four one-pixel moves up take an inverted fader from 100 to 101.
    setValue(int(std::trunc(m_fineValue)), true);
}

void FaderController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_shiftPressPoint = QPoint(-1, -1);
    }
    m_fineActive = false;
}

void FaderController::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    const bool onKnob = knobRect().contains(event->position().toPoint());
    // In jump mode the first click on the track may bring the knob under the pointer.
    // m_pressedOutsideKnob tells that case apart, and the second click then counts as another
    // press.
    if (onKnob && !m_pressedOutsideKnob) {
        emit doubleClicked();
        return;
    }
    press(event);
}

void FaderController::stepBy(int steps)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    // Turning the steps round makes the same step move the knob the same way on both kinds of
    // fader. Steps start from m_value, which setValue updates at once, so quick ones add up before
    // the device has reported.
    if (!m_inverted)
        steps = -steps;
    setValue(ValueStep::by(m_value, steps, minimum, maximum), true);
}

void FaderController::wheelEvent(QWheelEvent *event)
{
    m_steps.wheelEvent(event);
}

void FaderController::keyPressEvent(QKeyEvent *event)
{
    // Home and End go to the lowest and the highest value, whichever way up
    // the fader stands (its steps are turned round for an upright one).
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        int minimum = 0;
        int maximum = 0;
        range(minimum, maximum);
        setValue(event->key() == Qt::Key_Home ? minimum : maximum, true);
        event->accept();
        return;
    }
    if (!m_steps.keyPressEvent(event))
        AbstractController::keyPressEvent(event);
}

void FaderController::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat can deliver releases while the key is still held; those must not end the fine
    // drag. After a real release the next fine drag starts afresh from m_value.
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        m_fineActive = false;
    AbstractController::keyReleaseEvent(event);
}
