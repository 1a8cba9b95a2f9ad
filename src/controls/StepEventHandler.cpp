/*
 * Turns wheel and key events into a signed number of steps and passes it to the control's
 * callback, which applies it to the value. Wheel delta is gathered in m_wheel from one event to
 * the next, while a key maps directly to its steps.
 */
#include "controls/StepEventHandler.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <utility>

StepEventHandler::StepEventHandler(QWidget *control, WheelFocus focus, StepFunction stepBy)
    : m_control(control), m_focus(focus), m_stepBy(std::move(stepBy))
{}

void StepEventHandler::wheelEvent(QWheelEvent *event)
{
    // An ignored event goes on to the parent widget, so a scroll area can still scroll over a
    // disabled control.
    if (!m_control->isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    const bool inside = m_control->rect().contains(event->position().toPoint());
    if (inside) {
        // Zero means the notch is not complete yet. Delta that arrives with the pointer outside is
        // not gathered.
        const int steps = m_wheel.add(event->angleDelta().y());
        if (steps != 0)
            m_stepBy(steps);
    }
    if (inside || m_focus == WheelFocus::kAlways)
        m_control->setFocus(Qt::MouseFocusReason);
}

bool StepEventHandler::keyPressEvent(QKeyEvent *event)
{
    return keyPressEvent(event, Keys());
}

bool StepEventHandler::keyPressEvent(QKeyEvent *event, const Keys &keys)
{
    // An empty result means the key is not ours. A step of 0 is still ours: the event is taken,
    // but the callback is not run.
    const std::optional<int> steps = keySteps(event->key(), keys);
    if (!steps)
        return false;
    if (*steps != 0)
        m_stepBy(*steps);
    event->accept();
    return true;
}

std::optional<int> StepEventHandler::keySteps(int key, const Keys &keys)
{
    switch (key) {
    case Qt::Key_Up:
        return keys.single;
    case Qt::Key_Down:
        return -keys.single;
    case Qt::Key_Right:
        return keys.horizontal ? std::optional<int>(keys.single) : std::nullopt;
    case Qt::Key_Left:
        return keys.horizontal ? std::optional<int>(-keys.single) : std::nullopt;
    case Qt::Key_PageUp:
        return keys.page;
    case Qt::Key_PageDown:
        return -keys.page;
    // Far enough for any range; the control clamps the value to its ends.
    case Qt::Key_End:
        return kToEnd;
    case Qt::Key_Home:
        return -kToEnd;
    default:
        return std::nullopt;
    }
}
