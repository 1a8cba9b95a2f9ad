/*
 * Turns drag steps into a value held within a range; start has to run before the moves of each
 * drag.
 */
#include "controls/LinearDragAccumulator.h"

#include <cmath>

void LinearDragAccumulator::start(int startValue)
{
    m_startValue = startValue;
    m_accumulator = 0.0;
}

int LinearDragAccumulator::move(double movement, int minimum, int maximum, int speed)
{
    if (speed < 1)
        speed = 1;
    m_accumulator += movement;
    const double candidate = m_accumulator * speed + m_startValue;
    // With start 10, maximum 20 and speed 2 the accumulator stops at 5, so a following movement of
    // -1 gives 18.
    if (candidate <= minimum)
        m_accumulator = (double(minimum) - m_startValue) / speed;
    else if (candidate >= maximum)
        m_accumulator = (double(maximum) - m_startValue) / speed;
    return int(std::trunc(speed * m_accumulator)) + m_startValue;
}
