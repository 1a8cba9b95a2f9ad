#pragma once

// A relative drag that changes a value by accumulated movement: the value is
// the start value plus the accumulated movement times the speed. The
// accumulator stops at the ends of the range, so moving back turns the value
// back at once instead of first undoing the overshoot.
class LinearDragAccumulator
{
public:
    void start(int startValue);
    // Adds movement (already scaled to value units) and returns the new value.
    int move(double movement, int minimum, int maximum, int speed = 1);

    int startValue() const { return m_startValue; }
    double accumulator() const { return m_accumulator; }

private:
    int m_startValue = 0;
    double m_accumulator = 0.0;
};
