/*
 * Divides the carried remainder plus the new delta into whole steps and a rest that stays within
 * -119..119.
 */
#include "controls/WheelAccumulator.h"

#include <limits>

int WheelAccumulator::add(int delta)
{
    // Keep the sum inside int even for absurd deltas.
    const long long sum = static_cast<long long>(m_accumulator) + delta;
    // Carried -50 plus -100 gives step -1 and remainder -30.
    const long long steps = sum / kDeltaPerStep;
    m_accumulator = int(sum % kDeltaPerStep);
    if (steps > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (steps < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(steps);
}
