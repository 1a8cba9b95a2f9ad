/*
 * Adds steps to a value and holds the result inside a range without overflowing.
 */
#include "ValueStep.h"

#include <algorithm>

int ValueStep::by(int value, int steps, int minimum, int maximum)
{
    // Summed in 64 bits, since 2147483647 + 1 would overflow an int before the clamp.
    const long long next = static_cast<long long>(value) + steps;
    return int(std::clamp(next, static_cast<long long>(minimum),
                          static_cast<long long>(std::max(minimum, maximum))));
}
