#pragma once

#include "effects/EffectHost.h"

// The channel strip's three-band EQ as a curve: low shelf, peaking mid, high
// shelf, each a second-order section of the usual audio-EQ form, evaluated at
// the device's sampling rate.
class EqResponse
{
public:
    struct Band {
        double gainDb = 0;
        double frequencyHz = 1000;
        double q = 0.71;
    };
    enum Shape { LowShelf, Peak, HighShelf };

    Band low, mid, high;
    bool on = true;
    double sampleRate = kKXEffectDefaultSampleRate;

    // The whole EQ's gain at `hz` in dB (0 when off).
    double magnitudeDb(double hz) const;
    // One band's gain at `hz` in dB.
    static double bandDb(Shape shape, const Band &band, double hz, double sampleRate);
};
