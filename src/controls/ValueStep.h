#pragma once

// The saturating step of the level controls (dial, fader, text slider): a
// wheel notch or key moves the value by whole steps and stops at the ends of
// the range instead of wrapping, even at the ends of int.
class ValueStep
{
public:
    // `value` moved by `steps`, held inside minimum..maximum; a range whose
    // maximum lies below its minimum holds it at the minimum.
    static int by(int value, int steps, int minimum, int maximum);
};
