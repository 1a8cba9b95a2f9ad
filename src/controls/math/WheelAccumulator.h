#pragma once

// Turns wheel deltas (eighths of a degree, 120 per notch) into whole steps.
// The part of a notch not yet used carries over to the next event, so three
// high-resolution events of 40 give one step.
class WheelAccumulator
{
public:
    static constexpr int kDeltaPerStep = 120;

    // Adds a delta and returns the whole steps it completes, toward zero; the
    // remainder keeps its sign.
    int add(int delta);
    int remainder() const { return m_accumulator; }
    void reset() { m_accumulator = 0; }

private:
    int m_accumulator = 0;
};
