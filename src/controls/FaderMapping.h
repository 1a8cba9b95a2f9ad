#pragma once

// The mapping between a fader value and its knob position, in pixels from the
// top of the travel. Unsigned integer arithmetic with rounding to the nearest
// pixel or value; the products are taken in 64 bits so that wide ranges on
// long travels cannot overflow.
//
// For an inverted fader (maximum at the top) the caller flips the value first
// (maximum - value) and flips the result of valueOfPosition back.
class FaderMapping
{
public:
    // Knob position 0..travel of a value. 0 when the travel or the range is
    // empty or the value lies below the range, travel above it.
    static int positionOfValue(int value, int minimum, int maximum, int travel);
    // Value of a knob position: minimum at or above the top, maximum at or
    // below the end of the travel.
    static int valueOfPosition(int position, int minimum, int maximum, int travel);
    // The value flipped for an inverted fader.
    static int flip(int value, int minimum, int maximum, bool inverted);
};
