/*
 * Converts between a value in minimum..maximum and a pixel position in 0..travel, settling
 * out-of-range input and empty ranges by early returns, so that no division below can have a zero
 * divisor.
 */
#include "controls/FaderMapping.h"

#include <cstdint>

int FaderMapping::positionOfValue(int value, int minimum, int maximum, int travel)
{
    if (travel < 1 || value < minimum || maximum <= minimum)
        return 0;
    if (value > maximum)
        return travel;
    const uint64_t t = uint64_t(travel);
    // Widened before subtracting, because the span from a very negative minimum to a large maximum
    // does not fit in an int.
    const uint64_t range = uint64_t(int64_t(maximum) - minimum);
    const uint64_t p = uint64_t(int64_t(value) - minimum);
    uint64_t position;
    // Ranges above 524287 are cut to steps of 8192 and truncate. The other branches add half a
    // divisor to round: range 3, travel 10, offset 2 gives 7 / 6 + 3 * 2 = 7.
    if (range > 524287)
        position = (p / 8192) * t / (range / 8192);
    else if (range <= t)
        position = (range + (t % range) * p * 2) / (range * 2) + (t / range) * p;
    else
        position = (range + p * t * 2) / (range * 2);
    return int(position);
}

int FaderMapping::valueOfPosition(int position, int minimum, int maximum, int travel)
{
    if (travel < 1 || position < 1)
        return minimum;
    if (position >= travel)
        return maximum;
    if (maximum <= minimum)
        return minimum;
    const uint64_t t = uint64_t(travel);
    const uint64_t q = uint64_t(position);
    const uint64_t range = uint64_t(int64_t(maximum) - minimum);
    uint64_t offset;
    // Travel 100, range 127, position 50: 2800 / 200 + 50 = 64, rounded up from 63.5.
    if (t <= range)
        offset = (t + (range % t) * q * 2) / (t * 2) + (range / t) * q;
    else
        offset = (t + range * q * 2) / (t * 2);
    return int(int64_t(minimum) + int64_t(offset));
}

int FaderMapping::flip(int value, int minimum, int maximum, bool inverted)
{
    if (!inverted)
        return value;
    // max - v maps a range starting at 0 onto itself; for other ranges keep the
    // mirror image inside the range.
    return int(int64_t(maximum) - value + minimum);
}
