/*
 * Steps a value in long long, so INT_MAX plus one clamps instead of overflowing.
 */
#include "ValueStep.h"

#include <algorithm>

int ValueStep::by(int value, int steps, int minimum, int maximum)
{
    const long long next = (long long)value + steps;
    return int(std::clamp(next, (long long)minimum, (long long)std::max(minimum, maximum)));
}
