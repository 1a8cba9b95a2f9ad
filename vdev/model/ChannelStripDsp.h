#pragma once

// What one channel-strip unit does to the level of the channel it is patched
// into: input gain, gate, compressor (with attack and release), make-up,
// blend of processed and unprocessed signal, output gain. The EQ is not
// modelled in levels: the test signals carry no spectrum.

#include "ParamMemory.h"

#include <cstdint>

namespace kxvdev {

class ChannelStripDsp
{
public:
    // Returns the unit's output amplitude for an input amplitude, advancing
    // the compressor by dtSeconds.
    double process(double inputAmplitude, const ParamMemory &memory, uint16_t unit,
                   double dtSeconds);
    // Unpatched: no signal, no gain reduction.
    void idle() { m_reductionDb = 0.0; }
    // Current reduction as the read-only parameter value (0.1 dB steps).
    int32_t reductionValue() const;

private:
    double m_reductionDb = 0.0;
};

} // namespace kxvdev
